// The icon set over an in-memory shell: start-up, rescans of both folders, the shell's change
// events, icons destroyed while something still points at them, spreading of icons that enter
// together, moves and the folder watch.
#include "workspace/IconSet.h"

#include "FakeShell.h"
#include "TestIconOwner.h"
#include "workspace/DesktopItem.h"
#include "workspace/Icon.h"
#include "workspace/IconGrid.h"
#include "workspace/IconMaterial.h"
#include "workspace/IconMover.h"
#include "workspace/Selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using DesktopItem = Workspace::DesktopItem;
using IconSet = Workspace::IconSet;
using Shell = Workspace::Shell;

namespace {

// Later tests also spell these paths out in full, in event paths and expected icon paths, so a
// change here has to be made in those literals too.
const char* const kUser = "C:\\users\\me\\Desktop";
const char* const kCommon = "C:\\users\\Public\\Desktop";

// An item that counts its image reloads and destructions, can run code inside a reload and keeps
// the pose it was made at.
struct TrackedItem : DesktopItem {
    TrackedItem(const String& name, const String& path, int type) : DesktopItem(name, path, type) {}
    // Counting in the destructor lets a test see when an icon dies without touching the dead
    // object.
    ~TrackedItem() override { ++destroyed; }
    // The count goes up before the hook runs, and nothing of the item is used after it. The hook
    // is a member of the item, so the item has to outlive the call even when the hook makes the
    // set drop it.
    void reloadImage() override {
        ++reloads;
        if (duringReload) duringReload();
    }
    int reloads = 0;
    std::function<void()> duringReload;
    matrix4d madeAt;
    // Static because it is read after the item is gone. It carries over from test to test, so
    // SetUp sets it back to zero.
    static int destroyed;
};
int TrackedItem::destroyed = 0;

// The factory handed to the set. It stores the pose it receives, so a test can later compare where
// the icon was made with where it stands.
DesktopItem* makeTracked(const String& name, const String& path, int type, const matrix4d& pose) {
    TrackedItem* item = new TrackedItem(name, path, type);
    item->madeAt = pose;
    return item;
}

// Names come in list order, so a comparison with an expected vector checks the order of the icons
// as well as their presence.
std::vector<std::string> namesOf(const IconSet& set) {
    std::vector<std::string> names;
    for (DesktopItem* icon : set.getIcons()) names.push_back(icon->getName().c_str());
    return names;
}

struct IconSetTest : ::testing::Test {
    FakeShell shell;
    TestIconOwner owner{makeTracked};
    IconSet set{owner};
    IconSet::Symbols noSymbols;

    void SetUp() override {
        shell.specialNames = {{Shell::myComputer, "My Computer"}, {Shell::internetExplorer, "Internet"},
                              {Shell::network, "Network"}, {Shell::myDocuments, "Documents"}};
        Workspace::Icon::readSpecialNames();
        shell.addFolder(Shell::kDesktopDirectory, kUser,
                        {{"notes.txt", false}, {"desktop.ini", false}, {"Veldana.lnk", false},
                         {"Projects", true}, {"same.txt", false}});
        shell.addFolder(Shell::kCommonDesktopDirectory, kCommon, {{"Tool.lnk", false}, {"same.txt", false}});
        TrackedItem::destroyed = 0;
    }
    void removeEntry(const char* folder, const char* name) {
        auto& list = shell.folders[folder];
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Shell::Entry& e) { return e.name == String(name); }),
                   list.end());
    }
    void addEntry(const char* folder, const char* name, bool isFolder = false) {
        Shell::Entry entry;
        entry.name = name;
        entry.isFolder = isFolder;
        shell.folders[folder].push_back(entry);
    }
    TrackedItem* icon(const char* name) { return static_cast<TrackedItem*>(set.findIcon(name, true)); }
};

TEST_F(IconSetTest, StartUpMakesOneIconPerNameThenTheDesktopSymbolsSwitchedOn) {
    IconSet::Symbols symbols;
    symbols.flags[0] = symbols.flags[2] = symbols.flags[3] = 1;  // all but Internet Explorer
    set.initIcons(IconSet::placeThrowIn, symbols);
    EXPECT_EQ(namesOf(set), (std::vector<std::string>{"Projects", "Tool.lnk", "same.txt", "notes.txt",
                                                      "My Computer", "Documents", "Network"}));
    EXPECT_EQ(icon("Projects")->getType(), DesktopItem::folder);
    EXPECT_EQ(icon("Documents")->getType(), DesktopItem::myDocuments);
    EXPECT_STREQ(icon("Documents")->getPath().c_str(), "Documents");
    EXPECT_STREQ(icon("notes.txt")->getPath().c_str(), "C:\\users\\me\\Desktop\\notes.txt");
    // Excluded names get no icon however they are asked for.
    EXPECT_EQ(set.addIcon("desktop.ini", "C:\\x\\desktop.ini", DesktopItem::file, 2), nullptr);
    EXPECT_FALSE(set.isWatching());

    symbols.flags[1] = 1;
    symbols.flags[0] = 0;
    set.addSpecialIcons(symbols);
    set.removeDisabledSpecialIcons(symbols);
    EXPECT_EQ(namesOf(set), (std::vector<std::string>{"Projects", "Tool.lnk", "same.txt", "notes.txt", "Documents",
                                                      "Network", "Internet"}));
}

// The icons and the settings' Icons page take the special items' names from one place. An item
// the shell names not keeps its English name, so that it is labelled and that switching off one
// unnamed item does not take another with it.
TEST_F(IconSetTest, DesktopSymbolsTheShellNamesNotKeepEnglishNamesAndStayApart) {
    shell.specialNames = {{Shell::myComputer, "Computer"}};
    Workspace::Icon::readSpecialNames();
    EXPECT_STREQ(Workspace::Icon::getMyComputerName().c_str(), "Computer");
    EXPECT_STREQ(Workspace::Icon::getInternetExplorerName().c_str(), "Internet Explorer");
    EXPECT_STREQ(Workspace::Icon::getNetworkName().c_str(), "Network");
    EXPECT_STREQ(Workspace::Icon::getMyDocumentsName().c_str(), "My Documents");
    EXPECT_STREQ(Workspace::Icon::getSpecialDisplayName(DesktopItem::file).c_str(), "");

    IconSet::Symbols all;
    for (int32_t& flag : all.flags) flag = 1;
    set.initIcons(IconSet::placeThrowIn, all);
    IconSet::Symbols noInternet = all;
    noInternet.flags[1] = 0;
    set.removeDisabledSpecialIcons(noInternet);
    std::vector<std::string> specials;
    for (DesktopItem* item : set.getIcons())
        if (item->isSpecial()) specials.push_back(item->getName().c_str());
    EXPECT_EQ(specials, (std::vector<std::string>{"Computer", "My Documents", "Network"}));
}

struct TextureCountingItem : DesktopItem {
    using DesktopItem::DesktopItem;
    void updateTexture() override { ++updates; }
    static int updates;
};
int TextureCountingItem::updates = 0;

TEST_F(IconSetTest, MaterialChangesReachTheIconsOfALivingSetOnly) {
    Workspace::IconMaterial& material = Workspace::IconMaterial::get();
    {
        TestIconOwner countedOwner([](const String& n, const String& p, int t, const matrix4d&) -> DesktopItem* {
            return new TextureCountingItem(n, p, t);
        });
        IconSet counted(countedOwner);
        counted.initIcons(IconSet::placeThrowIn, noSymbols);
        TextureCountingItem::updates = 0;
        material.setStyle(Workspace::IconMaterial::wood, 1);
        EXPECT_EQ(TextureCountingItem::updates, int(counted.getIcons().size()));
    }
    EXPECT_EQ(material.getIcons(), nullptr);
    material.setStyle(Workspace::IconMaterial::metal, 1);  // a deleted set's list is not walked
}

TEST_F(IconSetTest, RescansAddAndRemoveIconsByNameAcrossBothFolders) {
    // My Computer is listed in no folder: no rescan may take it for a vanished entry.
    IconSet::Symbols computer;
    computer.flags[0] = 1;
    set.initIcons(IconSet::placeThrowIn, computer);
    const size_t start = set.getIcons().size();

    const std::string user = std::string(kUser) + "\\", common = std::string(kCommon) + "\\";
    struct Step {
        const char* folder;
        const char* name;
        bool add;
        size_t expected;
        std::string path;  // of the step's icon afterwards; "" when it has none
        const char* message;
    } steps[] = {
        {kUser, "same.txt", false, start, common + "same.txt", "still in the common folder: the icon stays"},
        {kCommon, "same.txt", false, start - 1, "", "gone from both folders: the icon goes"},
        {kUser, "fresh.txt", true, start, user + "fresh.txt", "a new entry gets an icon"},
        {kCommon, "fresh.txt", true, start, common + "fresh.txt",
         "the same name in the other folder gets none of its own; as at start, the common one counts"},
        {kUser, "Desktop.ini", true, start, "", "excluded names stay out"},
        {kUser, "Tool.lnk", true, start, common + "Tool.lnk", "a common file copied to the user's folder"},
        {kCommon, "Tool.lnk", false, start, user + "Tool.lnk", "moved out of the common folder: the icon follows"},
    };
    for (const Step& step : steps) {
        if (step.add)
            addEntry(step.folder, step.name);
        else
            removeEntry(step.folder, step.name);
        set.requestRescan();
        set.update();
        EXPECT_EQ(set.getIcons().size(), step.expected) << step.message;
        if (!step.path.empty()) {
            ASSERT_NE(icon(step.name), nullptr) << step.message;
            EXPECT_STREQ(icon(step.name)->getPath().c_str(), step.path.c_str()) << step.message;
        }
        EXPECT_NE(icon("My Computer"), nullptr) << step.message;
        EXPECT_FALSE(set.isRescanRequested());
    }

    // A folder that cannot be read removes nothing.
    shell.folders.erase(kCommon);
    set.requestRescan();
    set.update();
    EXPECT_EQ(set.getIcons().size(), start) << "an unreadable folder empties nothing";
}

TEST_F(IconSetTest, ShellEventsAddRenameAndReloadIcons) {
    set.initIcons(IconSet::placeThrowIn, noSymbols);
    set.addIcon(String(), String(), DesktopItem::myComputer, 2);
    const std::string user = kUser;

    struct Row {
        int32_t event;
        std::string path1;
        std::string path2;
        int iconDelta;
        bool rescan;
        const char* check;  // name an icon must have afterwards ("" none)
        const char* message;
    } rows[] = {
        {Shell::kCreate, user + "\\new.txt", "", 1, false, "new.txt", "a created file gets an icon"},
        {Shell::kMkdir, user + "\\Folder", "", 1, false, "Folder", "a new folder gets one"},
        {Shell::kCreate, user + "\\Projects\\inner.txt", "", 0, false, "", "a file of a subfolder gets none"},
        {Shell::kCreate, std::string("D:\\elsewhere\\x.txt"), "", 0, false, "", "outside the desktop: none"},
        {Shell::kCreate, user + "\\My Computer", "", 0, false, "", "the name of a special item: none"},
        {Shell::kCreate, user + "\\notes.txt", "", 0, false, "", "a name with an icon: none"},
        {Shell::kCreate, "", "", 0, false, "", "no file-system path: nothing"},
        {Shell::kRenameItem, user + "\\notes.txt", user + "\\renamed.txt", 0, true, "renamed.txt",
         "a rename on the desktop follows the file"},
        {Shell::kRenameItem, user + "\\renamed.txt", user + "\\Projects\\moved.txt", 0, true, "renamed.txt",
         "a rename into a subfolder leaves it to the rescan"},
        {Shell::kRenameFolder, user + "\\same.txt", user + "\\other.txt", 0, true, "same.txt",
         "a folder rename does not touch a file icon"},
        {Shell::kRenameFolder, user + "\\Projects", std::string(kCommon) + "\\Plans", 0, true, "Plans",
         "into the common desktop counts as on the desktop"},
        {Shell::kDelete, "", "", 0, true, "", "an event without a path only rescans"},
    };
    for (const Row& row : rows) {
        const size_t before = set.getIcons().size();
        Shell::Notification n;
        n.event = row.event;
        n.path1 = row.path1.c_str();
        n.path2 = row.path2.c_str();
        set.onShellNotify(n);
        EXPECT_EQ(int(set.getIcons().size()) - int(before), row.iconDelta) << row.message;
        EXPECT_EQ(set.isRescanRequested(), row.rescan) << row.message;
        if (*row.check) { EXPECT_NE(set.findIcon(row.check, false), nullptr) << row.message; }
    }
    EXPECT_STREQ(icon("Plans")->getPath().c_str(), "C:\\users\\Public\\Desktop\\Plans");

    Shell::Notification update;
    update.event = Shell::kUpdateItem;
    update.path1 = (user + "\\Tool.lnk").c_str();
    set.onShellNotify(update);
    update.event = Shell::kAttributes;
    set.onShellNotify(update);
    EXPECT_EQ(icon("Tool.lnk")->reloads, 2);
}

// The workspace's side of the selection: every icon off screen, so a lasso catches none.
struct OffScreenOwner : Workspace::Selection::Owner {
    explicit OffScreenOwner(IconSet& set) : set(set) {}
    IconSet& set;
    const std::vector<DesktopItem*>& getIconList() override { return set.getIcons(); }
    Workspace::Selection::Hit pick(const vec2d&) override { return Workspace::Selection::hitNothing; }
    vec2d screenPosition(DesktopItem*) override { return vec2d(-1000.0f, -1000.0f); }
    void setSelected(DesktopItem*, bool) override {}
    void releaseIcon(DesktopItem*) override {}
    void onRightButtonUp() override {}
};

TEST_F(IconSetTest, DestroyedIconsLeaveNoPointerBehindEvenInsideTheirOwnCall) {
    set.initIcons(IconSet::placeThrowIn, noSymbols);
    OffScreenOwner owner(set);
    Workspace::Selection selection(owner);
    Workspace::IconMover mover;
    DesktopItem* notes = icon("notes.txt");
    DesktopItem* tool = icon("Tool.lnk");
    selection.add(notes);
    selection.add(tool);
    selection.setTargetIcon(notes);
    mover.setScaling(notes, true, vec2d(0.0f, 0.0f));
    // A Ctrl lasso is running: the selection from before it is saved.
    selection.onLeftButtonDown(vec2d(10.0f, 10.0f), true);
    selection.update(vec2d(100.0f, 10.0f), true, true);
    selection.update(vec2d(100.0f, 100.0f), true, true);

    // The icon's own code asks for a rescan that removes this very icon (a Delete chosen from
    // its menu); the icon must live until its call returns.
    removeEntry(kUser, "notes.txt");
    TrackedItem* tracked = icon("notes.txt");
    tracked->duringReload = [&] {
        set.requestRescan();
        set.update();
        EXPECT_EQ(set.findIcon("notes.txt", true), nullptr);
        EXPECT_EQ(TrackedItem::destroyed, 0) << "deleted while its own call runs";
        EXPECT_STREQ(tracked->getName().c_str(), "notes.txt");
    };
    Shell::Notification n;
    n.event = Shell::kUpdateItem;
    n.path1 = "C:\\users\\me\\Desktop\\notes.txt";
    set.onShellNotify(n);
    EXPECT_EQ(TrackedItem::destroyed, 1);

    EXPECT_EQ(selection.getIcons(), std::vector<DesktopItem*>{tool});
    EXPECT_EQ(selection.getTargetIcon(), nullptr);
    EXPECT_FALSE(mover.isScaling(notes));
    // The lasso goes on from its saved list, which must not bring the icon back; its end
    // traces the names of what it selected.
    selection.update(vec2d(10.0f, 100.0f), true, true);
    EXPECT_EQ(selection.getIcons(), std::vector<DesktopItem*>{tool});
    selection.onLeftButtonUp(true);
}

TEST_F(IconSetTest, IconsEnteringTogetherKeepApartInsideTheRoom) {
    BoundingBox room;
    room.min = vec3d(-8.9f, -5.0f, -1.9f);
    room.max = vec3d(8.9f, 5.0f, 8.1f);
    const vec3d centre(6.0f, 2.0f, 6.5f);
    std::vector<vec3d> points;
    for (int k = 0; k < 400; ++k) points.push_back(IconSet::spreadPoint(centre, k, &room));
    EXPECT_FLOAT_EQ(points[0].x, centre.x);
    EXPECT_FLOAT_EQ(points[0].z, centre.z);
    float nearest = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        const vec3d& p = points[i];
        EXPECT_TRUE(p.x > room.min.x && p.x < room.max.x && p.y > room.min.y && p.y < room.max.y &&
                    p.z > room.min.z && p.z < room.max.z)
            << "point " << i << " outside the room";
        for (size_t j = 0; j < i; ++j) {
            const vec3d& q = points[j];
            nearest = std::min(nearest, std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                                                  (p.z - q.z) * (p.z - q.z)));
        }
    }
    EXPECT_GE(nearest, IconSet::kSpawnLayer * 0.5f - 1e-4f);

    // Through the set: a scattered first run and icons thrown in together, then a new frame.
    IconGrid::get().reset();
    set.initIcons(IconSet::placeRandom, noSymbols);
    for (int i = 0; i < 30; ++i) set.addIcon(("r" + std::to_string(i)).c_str(), "C:\\r", 1, 1);
    const auto& icons = set.getIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
        // Made where it stays: an icon's body is made at its pose, never among the others.
        const matrix4d made = static_cast<TrackedItem*>(icons[i])->madeAt, pose = icons[i]->getPose();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(made.m[r][c], pose.m[r][c]) << "icon " << i;
        for (size_t j = 0; j < i; ++j) {
            const matrix4d a = icons[i]->getPose(), b = icons[j]->getPose();
            const float dx = a.m[3][0] - b.m[3][0], dy = a.m[3][1] - b.m[3][1], dz = a.m[3][2] - b.m[3][2];
            EXPECT_GE(std::sqrt(dx * dx + dy * dy + dz * dz), IconSet::kSpawnSpacing - 1e-4f);
        }
    }
    // A place stays taken while a body is near it, in later frames too: a body thrown in a frame
    // ago has barely left it. Once the body is gone the place is free again.
    const auto apart = [](const DesktopItem* a, const DesktopItem* b) {
        const matrix4d p = a->getPose(), q = b->getPose();
        const float dx = p.m[3][0] - q.m[3][0], dy = p.m[3][1] - q.m[3][1], dz = p.m[3][2] - q.m[3][2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    set.update();
    DesktopItem* first = set.addIcon("t1", "C:\\t1", 1, IconSet::placeThrowIn);
    DesktopItem* second = set.addIcon("t2", "C:\\t2", 1, IconSet::placeThrowIn);
    set.update();
    DesktopItem* third = set.addIcon("t3", "C:\\t3", 1, IconSet::placeThrowIn);
    EXPECT_GE(apart(first, second), IconSet::kSpawnSpacing - 1e-4f);
    EXPECT_GE(apart(third, first), IconSet::kSpawnSpacing - 1e-4f) << "the next frame's icon met the last one's";
    EXPECT_GE(apart(third, second), IconSet::kSpawnSpacing - 1e-4f);
    const matrix4d was = first->getPose();
    matrix4d away = was;
    away.m[3][2] -= 5.0f;
    first->setPose(away);
    set.update();
    DesktopItem* fourth = set.addIcon("t4", "C:\\t4", 1, IconSet::placeThrowIn);
    EXPECT_FLOAT_EQ(fourth->getPose().m[3][0], was.m[3][0]) << "a place left is free again";
    EXPECT_FLOAT_EQ(fourth->getPose().m[3][1], was.m[3][1]);
}

TEST_F(IconSetTest, MovesAndTheFolderWatch) {
    shell.watchable = true;
    set.initIcons(IconSet::placeThrowIn, noSymbols);
    EXPECT_TRUE(set.isWatching());

    EXPECT_TRUE(set.moveFiles({"D:\\in\\a.txt", "D:\\in\\b.txt"}, kUser));
    ASSERT_EQ(shell.operations.size(), 2u) << "one move per file";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shell.operations[i].operation, Shell::opMove);
        EXPECT_EQ(shell.operations[i].to, kUser);
        EXPECT_EQ(shell.operations[i].flags, 0x140u);
    }
    EXPECT_EQ(shell.operations[1].from, std::vector<std::string>{"D:\\in\\b.txt"});
    shell.aborted = true;
    EXPECT_FALSE(set.moveFiles({"D:\\in\\c.txt", "D:\\in\\d.txt"}, kUser));
    EXPECT_EQ(shell.operations.size(), 3u) << "an abort stops the rest";
    EXPECT_EQ(owner.releases, 2);

    // A plain folder change requests a rescan, which the next update carries out.
    addEntry(kUser, "a.txt");
    shell.changes.push_back({Shell::kUpdateFolder, "C:\\users\\me\\Desktop", ""});
    set.pollWatch();
    EXPECT_TRUE(set.isRescanRequested());
    set.update();
    EXPECT_NE(set.findIcon("a.txt", false), nullptr);
    // Reported events go through the event handling.
    shell.changes.push_back({Shell::kCreate, "C:\\users\\me\\Desktop\\b.txt", ""});
    set.pollWatch();
    EXPECT_NE(set.findIcon("b.txt", false), nullptr);
}

// An item whose image waits for loadImage; the order of the loads is written down.
struct WaitingItem : DesktopItem {
    using DesktopItem::DesktopItem;
    bool isImagePending() const override { return pending; }
    // Clearing the flag is what takes the item out of the waiting ones; left set, the set would go
    // on seeing work to do.
    void loadImage() override {
        pending = false;
        loads.push_back(getName().c_str());
    }
    bool pending = true;
    // Static, so the order is kept across items and survives the icon that is removed halfway. The
    // test clears it before it starts.
    static std::vector<std::string> loads;
};
std::vector<std::string> WaitingItem::loads;

TEST_F(IconSetTest, WaitingImagesLoadInListOrderWhileIconsComeAndGo) {
    TestIconOwner waitingOwner([](const String& n, const String& p, int t, const matrix4d&) -> DesktopItem* {
        return new WaitingItem(n, p, t);
    });
    IconSet waiting(waitingOwner);
    int& invalidations = waitingOwner.changes;
    WaitingItem::loads.clear();
    waiting.initIcons(IconSet::placeThrowIn, noSymbols);
    ASSERT_EQ(namesOf(waiting), (std::vector<std::string>{"Projects", "Tool.lnk", "same.txt", "notes.txt"}));
    EXPECT_TRUE(waiting.hasPendingImages());

    // A budget of nothing still loads one image per call.
    EXPECT_EQ(waiting.loadPendingImages(0.0), 1);
    EXPECT_EQ(waiting.loadPendingImages(0.0), 1);
    EXPECT_EQ(invalidations, 0) << "the frames keep coming while images wait";
    // An icon already done leaves and one enters: the walk neither skips nor repeats one.
    removeEntry(kUser, "Projects");
    addEntry(kUser, "late.txt");
    waiting.requestRescan();
    waiting.update();
    invalidations = 0;
    EXPECT_GT(waiting.loadPendingImages(1000.0), 0);
    EXPECT_EQ(invalidations, 1) << "the last images are drawn once the frames may stop";
    EXPECT_EQ(WaitingItem::loads, (std::vector<std::string>{"Projects", "Tool.lnk", "same.txt", "notes.txt", "late.txt"}));
    EXPECT_FALSE(waiting.hasPendingImages());
    EXPECT_EQ(waiting.loadPendingImages(0.0), 0);

    // Items that never wait (the plain ones) leave nothing to load.
    set.initIcons(IconSet::placeThrowIn, noSymbols);
    EXPECT_FALSE(set.hasPendingImages());
}

}  // namespace
