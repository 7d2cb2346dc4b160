// The icon set follows the desktop folders exactly and keeps every icon where the user put it:
// the set over an in-memory shell with the position store in a registry key of the test's own.
#include "workspace/IconSet.h"

#include "FakeShell.h"
#include "TestIconOwner.h"
#include "WorkspaceTestSupport.h"
#include "workspace/DesktopItem.h"
#include "workspace/IconGrid.h"
#include "workspace/IconPositions.h"
#include "workspace/IconReferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using DesktopItem = Workspace::DesktopItem;
using IconSet = Workspace::IconSet;
using Shell = Workspace::Shell;

namespace {

const std::string kUser = "C:\\users\\me\\Desktop";
const std::string kCommon = "C:\\users\\Public\\Desktop";

// Holds icons as the selection does; a destroyed icon is let go.
struct Selected : Workspace::IconReferences::Holder {
    std::vector<DesktopItem*> icons;
    void forgetIcon(DesktopItem* item) override { icons.erase(std::remove(icons.begin(), icons.end(), item), icons.end()); }
};

matrix4d placeAt(float x, float y, float z) {
    matrix4d pose;
    pose.setRotation(0.0f, 0.0f, 30.0f);
    pose.m[3][0] = x, pose.m[3][1] = y, pose.m[3][2] = z;
    return pose;
}

struct IconPlaces : ::testing::Test {
    FakeShell shell;
    Registry::Key key = testKey("places");
    std::unique_ptr<IconPositions> store;
    TestIconOwner owner;
    std::unique_ptr<IconSet> set;
    IconSet::Symbols symbols;

    void SetUp() override {
        shell.specialNames = {{Shell::myComputer, "My Computer"}};
        shell.watchable = true;
        symbols.flags[0] = 1;
        fresh();
    }
    void TearDown() override {
        set.reset();
        store.reset();
        Registry::closeKey(key);
    }
    // The desktop as it was before anything happened, and nothing stored.
    void fresh() {
        set.reset();
        store.reset();
        shell.folders.clear();
        shell.registered.clear();
        shell.addFolder(Shell::kDesktopDirectory, kUser, {{"notes.txt", false}, {"Projects", true}, {"report.txt", false}});
        shell.addFolder(Shell::kCommonDesktopDirectory, kCommon, {{"Tool.lnk", false}});
        const int32_t none = 0;
        Registry::writeBinary("Icon Count", &none, 4, key);
        IconGrid::get().reset();
    }
    // A start of the program: the icons, then their stored places.
    void start() {
        set.reset();
        store = std::make_unique<IconPositions>(key);
        set = std::make_unique<IconSet>(owner, store.get());
        set->initIcons(IconSet::placeThrowIn, symbols);
        store->load(items());
    }
    IconPositions::Items items() const { return IconPositions::Items(set->getIcons().begin(), set->getIcons().end()); }
    void save() { store->save(items()); }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (DesktopItem* icon : set->getIcons()) result.push_back(icon->getName().c_str());
        std::sort(result.begin(), result.end());
        return result;
    }
    std::vector<Shell::Entry>& folder(const std::string& path) { return shell.folders[path]; }
    void rename(const std::string& path, const char* from, const char* to) {
        for (Shell::Entry& entry : folder(path))
            if (entry.name == String(from)) entry.name = to;
    }
    // What the folder watch reports after any change.
    void folderChanged() {
        shell.changes.push_back({Shell::kUpdateFolder, kUser.c_str(), ""});
        set->pollWatch();
        set->update();
    }
    void notify(int32_t event, const std::string& path1, const std::string& path2 = "") {
        Shell::Notification n;
        n.event = event;
        n.path1 = path1.c_str();
        n.path2 = path2.c_str();
        set->onShellNotify(n);
    }
    // The paths of the stored records.
    std::vector<std::string> recordPaths() {
        int32_t count = 0;
        Registry::readValue("Icon Count", &count, 4, key);
        std::vector<std::string> paths;
        for (int k = 1; k <= count; ++k) {
            Workspace::IconRecord record;
            if (record.read(k, key)) paths.push_back(record.path.c_str());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

TEST_F(IconPlaces, TheIconSetFollowsTheFoldersAndRenamedIconsKeepTheirPlace) {
    struct Case {
        const char* what;
        std::function<void(IconPlaces&, DesktopItem* notes)> act;
        std::vector<std::string> names;
        const char* notesNow;  // the name of the icon that was notes.txt, null when it is gone
    };
    const Case cases[] = {
        {"the last files deleted",
         [](IconPlaces& t, DesktopItem*) {
             t.folder(kUser).clear();
             t.folder(kCommon).clear();
             t.folderChanged();
         },
         {"My Computer"}, nullptr},
        {"renamed by the program",
         [](IconPlaces& t, DesktopItem* notes) {
             EXPECT_TRUE(t.set->rename(notes, "memo.txt"));
             t.folderChanged();
         },
         {"My Computer", "Projects", "Tool.lnk", "memo.txt", "report.txt"}, "memo.txt"},
        {"a rename the shell reports",
         [](IconPlaces& t, DesktopItem*) {
             t.rename(kUser, "notes.txt", "memo.txt");
             t.notify(Shell::kRenameItem, kUser + "\\notes.txt", kUser + "\\memo.txt");
             t.set->update();
         },
         {"My Computer", "Projects", "Tool.lnk", "memo.txt", "report.txt"}, "memo.txt"},
        {"only the letter case changed, seen by the folder watch alone",
         [](IconPlaces& t, DesktopItem*) {
             t.rename(kUser, "notes.txt", "Notes.txt");
             t.folderChanged();
         },
         {"My Computer", "Notes.txt", "Projects", "Tool.lnk", "report.txt"}, "Notes.txt"},
        {"only the letter case changed, by the program",
         [](IconPlaces& t, DesktopItem* notes) {
             EXPECT_TRUE(t.set->rename(notes, "NOTES.txt"));
             t.notify(Shell::kRenameItem, kUser + "\\notes.txt", kUser + "\\NOTES.txt");
             t.folderChanged();
         },
         {"My Computer", "NOTES.txt", "Projects", "Tool.lnk", "report.txt"}, "NOTES.txt"},
        {"a new file reported by the shell and by the folder watch",
         [](IconPlaces& t, DesktopItem*) {
             t.folder(kUser).push_back({"new.txt", false});
             t.notify(Shell::kCreate, kUser + "\\new.txt");
             t.folderChanged();
         },
         {"My Computer", "Projects", "Tool.lnk", "new.txt", "notes.txt", "report.txt"}, "notes.txt"},
    };
    for (const Case& c : cases) {
        fresh();
        start();
        DesktopItem* notes = set->findIcon("notes.txt", false);
        ASSERT_NE(notes, nullptr);
        const matrix4d pose = placeAt(2.0f, -1.0f, 7.9f);
        notes->setPose(pose);
        notes->setSize(1.5f);
        notes->setShowFilename(0);
        Selected selected;
        selected.icons = {notes};
        save();

        c.act(*this, notes);
        EXPECT_EQ(names(), c.names) << c.what;
        save();
        if (!c.notesNow) {
            EXPECT_EQ(recordPaths(), std::vector<std::string>{"My Computer"}) << c.what << ": no record of a gone file";
            EXPECT_TRUE(selected.icons.empty()) << c.what;
            continue;
        }
        DesktopItem* now = set->findIcon(c.notesNow, false);
        ASSERT_EQ(now, notes) << c.what << ": the same icon goes on";
        EXPECT_STREQ(now->getName().c_str(), c.notesNow) << c.what;
        EXPECT_EQ(now->getPath(), String((kUser + "\\" + c.notesNow).c_str())) << c.what;
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(now->getPose().m[r][k], pose.m[r][k]) << c.what;
        EXPECT_FLOAT_EQ(now->getSize(), 1.5f) << c.what;
        EXPECT_EQ(now->getShowFilename(), 0) << c.what;
        EXPECT_EQ(selected.icons, std::vector<DesktopItem*>{notes}) << c.what << ": still selected";
        const std::vector<std::string> records = recordPaths();
        EXPECT_EQ(std::count(records.begin(), records.end(), kUser + "\\" + c.notesNow), 1) << c.what;
        if (std::string(c.notesNow) != "notes.txt") {
            EXPECT_EQ(std::count(records.begin(), records.end(), kUser + "\\notes.txt"), 0) << c.what << ": old record";
        }
    }
}

// The two desktop folders share one name space: a file renamed onto a name the other folder
// holds leaves the room with the icon that a start would show, which names the listed file.
TEST_F(IconPlaces, ARenameOntoANameOfTheOtherFolderLeavesOneIconOfThatName) {
    start();
    DesktopItem* notes = set->findIcon("notes.txt", false);
    DesktopItem* tool = set->findIcon("Tool.lnk", false);
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(tool, nullptr);
    Selected selected;
    selected.icons = {notes};

    EXPECT_TRUE(set->rename(notes, "tool.LNK"));
    folderChanged();
    EXPECT_EQ(names(), (std::vector<std::string>{"My Computer", "Projects", "Tool.lnk", "report.txt"}));
    EXPECT_EQ(set->findIcon("Tool.lnk", false), tool);
    EXPECT_EQ(tool->getPath(), String((kCommon + "\\Tool.lnk").c_str()));
    EXPECT_TRUE(selected.icons.empty()) << "the renamed icon left the selection";
}

TEST_F(IconPlaces, AFolderUnreadableAtStartGetsItsStoredPlacesBackWhenItReturns) {
    start();
    DesktopItem* notes = set->findIcon("notes.txt", false);
    const matrix4d pose = placeAt(-3.0f, 2.0f, 8.0f);
    notes->setPose(pose);
    notes->setSize(0.6f);
    save();

    // The next start cannot read the user's desktop: its icons are missing, not deleted.
    std::vector<Shell::Entry> aside;
    aside.swap(folder(kUser));
    shell.folders.erase(kUser);
    start();
    EXPECT_EQ(names(), (std::vector<std::string>{"My Computer", "Tool.lnk"}));
    save();
    set->retryIncompleteListing();
    set->update();
    EXPECT_EQ(names().size(), 2u) << "still unreadable: nothing changes";

    shell.folders[kUser] = aside;
    set->retryIncompleteListing();
    set->update();
    EXPECT_EQ(names(), (std::vector<std::string>{"My Computer", "Projects", "Tool.lnk", "notes.txt", "report.txt"}));
    notes = set->findIcon("notes.txt", false);
    ASSERT_NE(notes, nullptr);
    EXPECT_NEAR(notes->getPose().m[3][0], -3.0f, 1e-5f);
    EXPECT_NEAR(notes->getPose().m[3][1], 2.0f, 1e-5f);
    EXPECT_NEAR(notes->getPose().m[3][2], 8.0f - IconPositions::kLoadLift, 1e-5f) << "a hair above where it lay";
    EXPECT_FLOAT_EQ(notes->getSize(), 0.6f);
    EXPECT_EQ(shell.registered.size(), 3u) << "the notifications are asked for again once the folder is back";

    // The next save writes the returned place, not the throw-in point.
    save();
    start();
    EXPECT_NEAR(set->findIcon("notes.txt", false)->getPose().m[3][0], -3.0f, 1e-5f);
}

TEST_F(IconPlaces, IconsSentBackTogetherTakePlacesOfTheirOwn) {
    BoundingBox room;
    room.min = vec3d(-6.25f, -5.0f, -1.9f);
    room.max = vec3d(6.25f, 5.0f, 8.1f);
    IconGrid::get().setRoom(room);
    IconGrid::get().updateThrowInPoint(70, 65);
    start();
    set->setRoom(room);
    // Every icon leaves the room at once (a cancelled drop of the selection, a throw through a
    // wall): each goes back in turn, the ones before it already there.
    for (DesktopItem* icon : set->getIcons()) icon->setPose(placeAt(40.0f, 0.0f, 0.0f));
    for (DesktopItem* icon : set->getIcons()) {
        const vec3d p = set->freeThrowInPoint(icon);
        icon->setPose(placeAt(p.x, p.y, p.z));
    }
    const auto& icons = set->getIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
        const matrix4d a = icons[i]->getPose();
        EXPECT_TRUE(a.m[3][0] > room.min.x && a.m[3][0] < room.max.x && a.m[3][1] > room.min.y && a.m[3][1] < room.max.y)
            << icons[i]->getName().c_str();
        for (size_t j = 0; j < i; ++j) {
            const matrix4d b = icons[j]->getPose();
            const float dx = a.m[3][0] - b.m[3][0], dy = a.m[3][1] - b.m[3][1], dz = a.m[3][2] - b.m[3][2];
            EXPECT_GE(std::sqrt(dx * dx + dy * dy + dz * dz), IconSet::kSpawnSpacing - 1e-4f)
                << icons[i]->getName().c_str() << " and " << icons[j]->getName().c_str();
        }
    }
    // An icon sent back alone while the point is free takes the point itself.
    DesktopItem* first = icons.front();
    const vec3d point = IconGrid::get().getThrowInPoint();
    const vec3d p = set->freeThrowInPoint(first);
    EXPECT_FLOAT_EQ(p.x, point.x);
    EXPECT_FLOAT_EQ(p.y, point.y);
}

}  // namespace
