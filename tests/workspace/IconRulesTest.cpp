// Label text, label placement, rename targets, path helpers and menu id dispatch.
#include "FakeShell.h"
#include "workspace/DesktopItem.h"
#include "workspace/IconLabel.h"
#include "workspace/IconRename.h"
#include "workspace/ShellMenuCommand.h"

#include <gtest/gtest.h>

using DesktopItem = Workspace::DesktopItem;
using IconLabel = Workspace::IconLabel;
using IconRename = Workspace::IconRename;
using Shell = Workspace::Shell;
using ShellMenuCommand = Workspace::ShellMenuCommand;

namespace {

TEST(IconLabel, DisplayNames) {
    const struct {
        const char* name;
        int type;
        bool shown;
        const char* label;
    } cases[] = {
        {"report.lnk", DesktopItem::file, true, "report"},
        {"REPORT.LNK", DesktopItem::file, true, "REPORT"},
        {"site.Url", DesktopItem::file, true, "site"},
        {"notes.txt", DesktopItem::file, true, "notes.txt"},
        {"notes.txt", DesktopItem::file, false, "notes"},
        {"archive.tar.gz", DesktopItem::file, false, "archive.tar"},
        {"README", DesktopItem::file, false, "README"},
        {".profile", DesktopItem::file, false, ".profile"},
        {"ends.", DesktopItem::file, false, "ends."},
        {"Photos.2024", DesktopItem::folder, false, "Photos.2024"},
        {"My Computer", DesktopItem::myComputer, false, "My Computer"},
        {"", DesktopItem::file, false, ""},
    };
    // The endings .lnk and .url go in any case of letters, even while extensions are shown, and
    // the rest of the name keeps its case. Other extensions go only from files and only when
    // hidden, and then just the last one: archive.tar.gz becomes archive.tar. A dot at the start
    // or the end of a name begins no extension, and folders and special items keep their full
    // names.
    for (const auto& c : cases)
        EXPECT_EQ(IconLabel::displayName(c.name, c.type, c.shown), String(c.label))
            << c.name << " shown " << c.shown;
}

TEST(IconLabel, PlacementAndFading) {
    IconLabel::View view;
    view.width = 1600;
    view.height = 1200;
    // The label is centred on its anchor: half of 200 taken from 800 gives the x of 700 expected
    // in each row.
    view.textWidth = 200;
    view.fade = true;
    // Up to a third of this distance the label has its full alpha, then it falls evenly to 0 at
    // the full distance. At 200 from the anchor that is (300 - 200) / 200, one half, so the
    // theme's 200 becomes 100.
    view.fadeDistance = 300;
    view.themeAlpha = 200;
    const vec3d centre(0.5f, 0.5f, 0.1f);  // the anchor at (800, 600)
    const struct {
        float cursorX;
        vec3d projected;
        bool fade, show;
        int alpha;
        bool visible;
    } cases[] = {
        {800, centre, true, true, 200, true},      // on the anchor
        {900, centre, true, true, 200, true},      // within a third of the distance
        {1000, centre, true, true, 100, true},     // two thirds: half
        {1100, centre, true, true, 0, false},      // at the distance
        {1500, centre, true, true, 0, false},      // beyond it
        {1500, centre, false, true, 200, true},    // fading off
        {800, vec3d(0.5f, 0.5f, 0.0f), true, true, 200, false},   // behind the camera
        {800, vec3d(0.5f, 0.5f, -2.0f), true, true, 200, false},
        {800, centre, true, false, 200, false},    // label switched off
    };
    for (const auto& c : cases) {
        // The cursor has the height of the anchor, so its distance is simply the difference in x.
        view.cursor = vec2d(c.cursorX, 600);
        view.fade = c.fade;
        const IconLabel::Placement p = IconLabel::place(c.projected, view, c.show);
        EXPECT_EQ(p.alpha, c.alpha) << c.cursorX;
        // Visibility is more than alpha: a label behind the camera or switched off keeps its alpha
        // of 200 and is still not shown, while an alpha of 0 hides one that is switched on.
        EXPECT_EQ(p.visible, c.visible) << c.cursorX << " z " << c.projected.z;
        EXPECT_EQ(p.x, 700);
        EXPECT_EQ(p.y, 600);
    }
    // Makes the divisor of the projection 0 for this point. project() then returns a depth of 0,
    // which place() treats like a point behind the camera, instead of dividing by it.
    matrix4d noDepth;
    noDepth.m[3][3] = 0.0f;
    EXPECT_EQ(IconLabel::project(vec3d(1, 2, 0), noDepth).z, 0.0f);
}

TEST(IconRename, TargetsAndRefusedNames) {
    const char* folder = "C:\\Users\\me\\Desktop\\";
    const std::string longName(250, 'x');
    std::string longJapanese;
    for (int i = 0; i < 200; ++i) longJapanese += "\xE6\x97\xA5";  // 600 bytes, 200 units
    const struct {
        const char* path;
        int type;
        bool shown;
        const char* name;
        IconRename::Result result;
        const char* target;
    } cases[] = {
        {"notes.txt", DesktopItem::file, true, "plan.txt", IconRename::accepted, "plan.txt"},
        {"notes.txt", DesktopItem::file, false, "plan", IconRename::accepted, "plan.txt"},
        {"report.LNK", DesktopItem::file, true, "summary", IconRename::accepted, "summary.LNK"},
        {"README", DesktopItem::file, false, "READ", IconRename::accepted, "READ"},
        {"Photos.old", DesktopItem::folder, false, "Pictures", IconRename::accepted, "Pictures"},
        {"a.txt", DesktopItem::file, true, "..\\a.txt", IconRename::separator, nullptr},
        {"a.txt", DesktopItem::file, true, "sub/a.txt", IconRename::separator, nullptr},
        {"a.txt", DesktopItem::file, true, "..", IconRename::emptyName, nullptr},
        {"a.txt", DesktopItem::file, true, ".", IconRename::emptyName, nullptr},
        {"a.txt", DesktopItem::file, true, "", IconRename::emptyName, nullptr},
        {"a.txt", DesktopItem::file, true, "  ", IconRename::emptyName, nullptr},
        {"a.txt", DesktopItem::file, true, "C:x", IconRename::badCharacter, nullptr},
        {"a.txt", DesktopItem::file, true, "what?", IconRename::badCharacter, nullptr},
        {"a.txt", DesktopItem::file, true, "a\tb", IconRename::badCharacter, nullptr},
        {"a.txt", DesktopItem::file, true, "con", IconRename::reservedName, nullptr},
        {"a.txt", DesktopItem::file, true, "NUL.txt", IconRename::reservedName, nullptr},
        {"a.txt", DesktopItem::file, true, "com1", IconRename::reservedName, nullptr},
        {"a.txt", DesktopItem::file, true, "Lpt9.log", IconRename::reservedName, nullptr},
        {"a.txt", DesktopItem::file, true, "console", IconRename::accepted, "console"},
        {"a.txt", DesktopItem::file, true, "COM0", IconRename::accepted, "COM0"},
        {"a.txt", DesktopItem::file, true, "name.", IconRename::trailingDot, nullptr},
        {"a.txt", DesktopItem::file, true, longName.c_str(), IconRename::tooLong,
         nullptr},
        // Names are UTF-8: any character the file system takes, and a path limit in the
        // shell's units, not in bytes.
        {"B\xC3\xA4r.txt", DesktopItem::file, false, "\xCE\xA9mega", IconRename::accepted,
         "\xCE\xA9mega.txt"},
        {"a.txt", DesktopItem::file, true, longJapanese.c_str(), IconRename::accepted,
         longJapanese.c_str()},
        {"a.txt", DesktopItem::file, true, "B\xE4r", IconRename::badCharacter, nullptr},
    };
    for (const auto& c : cases) {
        String target = "unchanged";
        const IconRename::Result result =
            IconRename::target(String(folder) + c.path, c.type, c.name, c.shown, target);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(target, c.target ? String(folder) + c.target : String("unchanged")) << c.name;
    }
}

TEST(IconRename, RefusedNamesNeverReachTheShell) {
    FakeShell shell;
    shell.extensionsShown = false;
    String moved;
    EXPECT_FALSE(IconRename::rename("C:/D/a.txt", DesktopItem::file, "..\\..\\b", moved));
    EXPECT_TRUE(shell.operations.empty());
    EXPECT_TRUE(IconRename::rename("C:/D/a.txt", DesktopItem::file, "b", moved));
    EXPECT_EQ(moved, String("C:\\D\\b.txt"));
    ASSERT_EQ(shell.operations.size(), 1u);
    EXPECT_EQ(shell.operations[0].operation, int(Shell::opRename));
    EXPECT_EQ(shell.operations[0].from, std::vector<std::string>{"C:\\D\\a.txt"});
    EXPECT_EQ(shell.operations[0].to, "C:\\D\\b.txt");
    EXPECT_EQ(shell.operations[0].flags, 0x350u);
    shell.operationsSucceed = false;
    EXPECT_FALSE(IconRename::rename("C:\\D\\a.txt", DesktopItem::file, "c", moved));
}

TEST(ShellPaths, WildcardsNeverReachTheFileOperation) {
    FakeShell shell;
    const struct {
        Shell::Operation operation;
        std::vector<String> from;
        const char* to;
        bool reaches;
    } rows[] = {
        {Shell::opDelete, {"C:\\D\\???.txt"}, "", false},
        {Shell::opDelete, {"C:\\D\\a.txt", "C:\\D\\*"}, "", false},
        {Shell::opMove, {"C:\\D\\a.txt"}, "C:\\E\\?", false},
        {Shell::opRename, {"C:\\D\\a.txt"}, "C:\\D\\b*.txt", false},
        {Shell::opCopy, {"C:\\D\\\xE6\x97\xA5.txt"}, "C:\\E", true},
    };
    for (const auto& row : rows) {
        shell.operations.clear();
        const Shell::OperationResult result = shell.fileOperation(row.operation, row.from, row.to, 0);
        EXPECT_EQ(shell.operations.size(), row.reaches ? 1u : 0u) << row.from[0].c_str() << " " << row.to;
        EXPECT_EQ(result.succeeded, row.reaches);
        EXPECT_FALSE(result.aborted);
    }
}

TEST(ShellPaths, IsInFolder) {
    const struct {
        const char* folder;
        const char* path;
        bool inside;
    } cases[] = {
        {"C:\\Users\\me\\Desktop", "C:\\Users\\me\\Desktop\\a.txt", true},
        {"C:\\Users\\me\\Desktop", "c:\\users\\ME\\desktop\\a.txt", true},
        {"C:\\Users\\me\\Desktop", "C:/Users/me/Desktop/a.txt", true},
        {"C:\\Users\\me\\Desktop\\", "C:\\Users\\me\\Desktop\\a.txt", true},
        {"C:\\Users\\me\\Desktop", "C:\\Users\\me\\Desktop\\sub\\a.txt", false},
        {"C:\\Users\\me\\Desktop", "C:\\Users\\me\\Desktop2\\a.txt", false},
        {"C:\\Users\\me\\Desktop", "C:\\Users\\me\\Desktop", false},
        {"C:\\Users\\me\\Desktop", "C:\\Users\\me\\Desktop\\", false},
        {"C:\\", "C:\\a.txt", true},
        {"\\\\server\\share\\Desktop", "\\\\server\\share\\Desktop\\a.txt", true},
        {"\\\\server\\share\\Desktop", "\\\\server\\share\\a.txt", false},
        {"//server/share/Desktop", "\\\\SERVER\\share\\Desktop\\a.txt", true},
        {"", "\\a.txt", false},
    };
    // Only direct children count, compared without regard to case or to the kind of slash. A
    // common beginning is not enough: Desktop2 starts like Desktop but has no separator after it.
    // The folder itself is not inside, with or without a closing slash, and an empty folder name
    // contains nothing, although putting a backslash behind it would match \a.txt.
    for (const auto& c : cases)
        EXPECT_EQ(Shell::isInFolder(c.folder, c.path), c.inside) << c.folder << " | " << c.path;
    // Both slashes at the start have to survive, since they mark a server path.
    EXPECT_EQ(Shell::normalisePath("//server/share/a"), String("\\\\server\\share\\a"));
    // The name begins after the last separator of either kind; without one the whole text is the
    // name.
    EXPECT_EQ(Shell::fileNamePart("C:\\x/y\\z.txt"), String("z.txt"));
    EXPECT_EQ(Shell::fileNamePart("plain"), String("plain"));
}

// Offsets count from 0 while menu ids count from 1, so id 4 asks for offset 3, the cut verb.
// invoke() records offsets in their order; invokeVerb() records nothing.
class FakeMenu : public Workspace::ShellMenu {
public:
    std::vector<int> invoked;
    String getVerb(int offset) override {
        // Cut and copy where no fixed offset would expect them.
        return offset == 3 ? "cut" : offset == 4 ? "copy" : offset == 5 ? "delete" : "";
    }
    bool invoke(int offset) override {
        invoked.push_back(offset);
        return true;
    }
    bool invokeVerb(const String&) override { return true; }
};

// Lets the caller claim a verb: for true the command is reported as filtered and the shell does
// not carry it out.
bool takesDelete(const String& verb) { return verb == "delete"; }

TEST(ShellMenuCommand, DispatchesIdsByRangeAndVerb) {
    FakeShell shell;
    FakeMenu menu;
    const std::vector<String> paths = {"C:\\D\\a.txt"};
    // Without files there is nothing to put on the clipboard, so the cut command with id 4 goes to
    // the shell as offset 3 instead.
    const std::vector<String> none;
    const struct {
        int id;
        bool withMenu;
        const std::vector<String>* paths;
        ShellMenuCommand::Action action;
        int invokedOffset;  // -1: the shell's command was not invoked
    } cases[] = {
        {0, true, &paths, ShellMenuCommand::cancelled, -1},
        {30006, true, &paths, ShellMenuCommand::ownerCommand, -1},
        {30000, true, &paths, ShellMenuCommand::ownerCommand, -1},
        {7, false, &paths, ShellMenuCommand::ownerCommand, -1},
        {4, true, &paths, ShellMenuCommand::cutFiles, -1},
        {5, true, &paths, ShellMenuCommand::copyFiles, -1},
        {4, true, &none, ShellMenuCommand::shellCommand, 3},
        {25, true, &paths, ShellMenuCommand::shellCommand, 24},
        {6, true, &paths, ShellMenuCommand::filtered, -1},
    };
    // An id of 0 means that the menu was closed without a choice. Ids from 30000 belong to the
    // owner, and so does any id when there is no shell menu, such as 7 here. The rest are looked
    // up by verb: cut and copy are handled directly, delete is claimed by the filter, and id 25,
    // which has no verb, is invoked as offset 24.
    for (const auto& c : cases) {
        // The menu and the shell are shared by the rows, so what an earlier row left behind has to
        // be cleared first.
        menu.invoked.clear();
        shell.clipboardEffect = -1;
        EXPECT_EQ(ShellMenuCommand::run(c.id, c.withMenu ? &menu : nullptr, *c.paths, takesDelete),
                  c.action)
            << c.id;
        EXPECT_EQ(menu.invoked, c.invokedOffset < 0 ? std::vector<int>{}
                                                    : std::vector<int>{c.invokedOffset})
            << c.id;
    }
    // Runs without a filter. Cutting puts the paths on the clipboard with the move effect, which
    // is what tells a later paste to move the files and not to copy them.
    ShellMenuCommand::run(4, &menu, paths);
    EXPECT_EQ(shell.clipboardEffect, Shell::kEffectMove);
    EXPECT_EQ(shell.clipboard, std::vector<std::string>{"C:\\D\\a.txt"});
}

}  // namespace
