// The desktop's menus on the whole workspace: the icon menu shows the new selection in a frame
// before it opens and survives a command that removes its own icon, the menus' commands act on
// the whole selection and the target, and a right click on empty floor gives the desktop's menu.
#include "workspace/WorkspaceFixture.h"

#include "settings/Settings.h"
#include "workspace/IconMover.h"

#include <cmath>

namespace {

class DesktopMenus : public WorkspaceTest {
protected:
    static std::string path(const char* name) { return std::string(kUserDesktop) + "\\" + name; }
    std::string selectedNames() const {
        std::string names;
        for (Workspace::DesktopItem* item : selected()) names += std::string(names.empty() ? "" : " ") + item->getName().c_str();
        return names;
    }
    void select(const std::vector<const char*>& names) {
        leftClick(icon(names[0]));
        windows.hold(true, false);
        for (size_t i = 1; i < names.size(); ++i) leftClick(icon(names[i]));
        windows.hold(false, false);
        ASSERT_EQ(selected().size(), names.size());
    }
    // The icon's turn about the room's vertical axis, in degrees.
    static float yaw(const Workspace::DesktopItem* item) {
        const matrix4d pose = item->getPose();
        return std::atan2(pose.m[0][1], pose.m[0][0]) * 57.29578f;
    }
};

TEST_F(DesktopMenus, TheIconMenuOpensOverAFrameOfTheNewSelection) {
    start({{"a.txt", false}, {"b.txt", false}});
    settle();
    leftClick(icon("a.txt"));
    std::vector<std::string> seen;
    application.onFrame = [&] {
        seen.push_back("frame of " + selectedNames());
        drawFrame();
    };
    windows.onMenu = [&](const FakeWindowSystem::Menu&) { seen.push_back("menu"); };
    rightClick(icon("b.txt"));
    EXPECT_EQ(seen, (std::vector<std::string>{"frame of b.txt", "menu"}));

    ASSERT_EQ(windows.menus.size(), 1u);
    const FakeWindowSystem::Menu& menu = windows.menus[0];
    EXPECT_EQ(menu.shellItems, std::vector<std::string>{path("b.txt")});
    EXPECT_EQ(menu.paths, std::vector<std::string>{path("b.txt")});
    EXPECT_NE(menu.find(MenuCommands::Rename), nullptr);
    ASSERT_NE(menu.find(MenuCommands::ShowFilename), nullptr);
    EXPECT_TRUE(menu.find(MenuCommands::ShowFilename)->checked);
}

// The shell's Delete from the menu takes the file away while the menu's own icon's callback
// runs: the frame, the menu and the updates the menu asks for must not reach the icon once it
// is gone (the sanitizers watch).
TEST_F(DesktopMenus, AMenuCommandThatRemovesTheMenusOwnIconLeavesTheRestSound) {
    start({{"a.txt", false}, {"b.txt", false}});
    settle();
    windows.onMenu = [&](const FakeWindowSystem::Menu&) {
        std::vector<Workspace::Shell::Entry>& entries = shell.folders[kUserDesktop];
        entries.erase(entries.begin() + 1);
        workspace->requestRescan();
        workspace->update();
        drawFrame();
    };
    rightClick(icon("b.txt"));
    ASSERT_EQ(windows.menus.size(), 1u);
    ASSERT_EQ(workspace->getIcons().size(), 1u);
    EXPECT_EQ(workspace->getIcons()[0]->getName(), String("a.txt"));
    EXPECT_TRUE(selected().empty());
    pass();
}

// Three selected and the menu of the fourth, unselected one opened with Ctrl held: the target
// joins the selection the commands act on, and the label follows the target's flag.
TEST_F(DesktopMenus, TheMenusCommandsActOnEverySelectedIconAndTheTarget) {
    start({{"a.txt", false}, {"b.txt", false}, {"c.txt", false}, {"d.txt", false}, {"e.txt", false}});
    settle();
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) {
        Workspace::DesktopItem* item = icon(name);
        matrix4d turned;
        turned.setRotation(0.0f, 0.0f, 30.0f);
        const matrix4d pose = item->getPose();
        for (int c = 0; c < 3; ++c) turned.m[3][c] = pose.m[3][c];
        item->setPose(turned);
        item->setSize(0.6f);
    }
    settle();
    select({"a.txt", "b.txt", "c.txt"});

    // The menu of c.txt, a selected icon: its label is shown, so all three hide theirs.
    windows.onMenu = [&](const FakeWindowSystem::Menu&) { command(MenuCommands::ShowFilename); };
    rightClick(icon("c.txt"));
    EXPECT_EQ(selectedNames(), "a.txt b.txt c.txt");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_EQ(icon(name)->getShowFilename(), 0) << name;
    EXPECT_EQ(icon("d.txt")->getShowFilename(), 1);

    // Ctrl and the right button on d.txt: the selection stays, d.txt is the target and the menu
    // is of all four. Its label is shown, so the command hides d.txt's and keeps the others hidden.
    windows.hold(true, false);
    rightClick(icon("d.txt"));
    windows.hold(false, false);
    EXPECT_EQ(selectedNames(), "a.txt b.txt c.txt");
    ASSERT_EQ(windows.menus.size(), 2u);
    EXPECT_EQ(windows.menus[1].shellItems,
              (std::vector<std::string>{path("a.txt"), path("b.txt"), path("c.txt"), path("d.txt")}));
    EXPECT_EQ(windows.menus[1].find(MenuCommands::Rename), nullptr);
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) EXPECT_EQ(icon(name)->getShowFilename(), 0) << name;
    EXPECT_EQ(icon("e.txt")->getShowFilename(), 1);

    // Shift and the right button on d.txt again: the extra menu, then size and orientation.
    windows.onMenu = [&](const FakeWindowSystem::Menu& menu) {
        EXPECT_NE(menu.find(MenuCommands::StandardSize), nullptr);
        command(MenuCommands::StandardSize);
        command(MenuCommands::RotateToStandard);
    };
    windows.hold(true, true);
    rightClick(icon("d.txt"));
    windows.hold(false, false);
    ASSERT_EQ(windows.menus.size(), 3u);
    EXPECT_TRUE(windows.menus[2].shellItems.empty());
    settle();
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
        EXPECT_FLOAT_EQ(icon(name)->getSize(), 0.85f) << name;
        EXPECT_NEAR(yaw(icon(name)), 0.0f, 1.0f) << name;
    }
    EXPECT_FLOAT_EQ(icon("e.txt")->getSize(), 0.6f);
    EXPECT_NEAR(yaw(icon("e.txt")), 30.0f, 1.0f);
}

// With every "Desktop Symbols" flag on, each special item's menu and its opening are of the
// shell's own item of that name.
TEST_F(DesktopMenus, EachDesktopSymbolsMenuAndOpeningAreOfTheShellsItemOfItsName) {
    int32_t* flags = Settings::get().getDesktopSymbols();
    struct Restore {
        int32_t* flags;
        int32_t saved[4];
        ~Restore() { std::copy(saved, saved + 4, flags); }
    } restore{flags, {flags[0], flags[1], flags[2], flags[3]}};
    std::fill(flags, flags + 4, 1);
    start({});
    settle();
    ASSERT_EQ(workspace->getIcons().size(), 4u);
    const struct {
        const char* name;
        const char* shellItem;
    } items[] = {
        {"My Computer", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
        {"Internet Explorer", "::{871C5380-42A0-1069-A2EA-08002B30309D}"},
        {"Network", "::{208D2C60-3AEA-1069-A2D7-08002B30309D}"},
        {"My Documents", "::{450D8FBA-AD25-11D0-98A8-0800361B1103}"},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        windows.menus.clear();
        shell.executed.clear();
        rightClick(icon(item.name));
        ASSERT_EQ(windows.menus.size(), 1u);
        EXPECT_EQ(windows.menus[0].shellItems, std::vector<std::string>{item.shellItem});
        EXPECT_TRUE(windows.menus[0].paths.empty());
        EXPECT_EQ(windows.menus[0].find(MenuCommands::Rename), nullptr);
        workspace->onDoubleClick();
        EXPECT_EQ(shell.executed, std::vector<std::string>{std::string("open|explorer.exe|") + item.shellItem});
    }
}

TEST_F(DesktopMenus, ARightClickOnEmptyFloorClearsTheSelectionAndShowsTheDesktopsMenu) {
    start({{"a.txt", false}, {"b.txt", false}});
    settle();
    select({"a.txt", "b.txt"});
    const int invalidations = windows.invalidations;
    windows.moveTo(int(kWidth / 2), int(kHeight) - 40);  // the floor in front of the icons
    rightClick();
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(windows.menus.empty());
    ASSERT_EQ(windows.desktopMenus.size(), 1u);
    EXPECT_EQ(windows.desktopMenus[0].x, int(kWidth / 2));
    EXPECT_EQ(windows.desktopMenus[0].y, int(kHeight) - 40);
    EXPECT_GE(windows.invalidations, invalidations);
}

}  // namespace
