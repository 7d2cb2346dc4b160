// Keys, presses and drops on the whole workspace: Return and Delete act with Ctrl held as without
// it, a press aims at what the frame on screen shows while the camera flies on, the tips balloon
// keeps its presses, and files dropped from another program move onto the desktop and get their
// icons.
#include "workspace/WorkspaceFixture.h"

namespace {

constexpr uint32_t kReturn = 0x0D;
constexpr uint32_t kDelete = 0x2E;

TEST_F(WorkspaceTest, ReturnAndDeleteActWithCtrlHeldAsWithout) {
    start({{"a.txt", false}, {"b.txt", false}});
    settle();
    leftClick(icon("a.txt"));
    const std::string opened = std::string("|") + kUserDesktop + "\\a.txt|";
    const struct {
        uint32_t key;
        bool ctrl;
        size_t executed, operations;
    } rows[] = {
        {kReturn, false, 1, 0},
        {kReturn, true, 2, 0},
        {kDelete, false, 2, 1},
        {kDelete, true, 2, 2},
    };
    for (const auto& row : rows) {
        windows.hold(row.ctrl, false);
        EXPECT_TRUE(workspace->onKeyDown(row.key)) << row.key << " ctrl " << row.ctrl;
        EXPECT_EQ(shell.executed.size(), row.executed) << row.key << " ctrl " << row.ctrl;
        EXPECT_EQ(shell.operations.size(), row.operations) << row.key << " ctrl " << row.ctrl;
    }
    for (const std::string& run : shell.executed) EXPECT_EQ(run, opened);
    for (const FakeShell::Operation& operation : shell.operations) {
        EXPECT_EQ(operation.operation, Workspace::Shell::opDelete);
        EXPECT_EQ(operation.from, std::vector<std::string>{std::string(kUserDesktop) + "\\a.txt"});
    }
}

// The camera flies to another view; a frame is drawn, then the button messages' own updates move
// the camera on without drawing. Presses at the icon's place in the frame on screen hit it.
TEST_F(WorkspaceTest, APressAimsWithTheCameraOfTheFrameOnScreen) {
    start({{"a.txt", false}, {"b.txt", false}, {"c.txt", false}});
    settle();
    workspace->setView(6, 1);
    for (int i = 0; i < 30; ++i) pass();
    ASSERT_FALSE(workspace->isCameraArrived());
    const FakeWindowSystem::Point shown = pixelOf(icon("b.txt"));
    for (int i = 0; i < 12; ++i) workspace->update();
    const FakeWindowSystem::Point now = pixelOf(icon("b.txt"));
    ASSERT_GT(std::abs(now.x - shown.x) + std::abs(now.y - shown.y), 60) << "the camera hardly moved";

    windows.moveTo(shown.x, shown.y);
    windows.hold(true, false);
    leftClick();
    EXPECT_EQ(selected(), std::vector<Workspace::DesktopItem*>{icon("b.txt")}) << "the Ctrl click";
    windows.hold(false, true);
    rightClick();
    ASSERT_EQ(windows.menus.size(), 1u) << "the Shift right click";
    EXPECT_NE(windows.menus[0].find(MenuCommands::StandardSize), nullptr);
}

// The application's tips balloon over an icon takes the presses, the double click and the menu
// request there; once it is gone they reach the icon.
TEST_F(WorkspaceTest, ThePressesOnTheTipsBalloonAreTheBalloonsAndNotTheRooms) {
    start({{"a.txt", false}});
    settle();
    pointAt(icon("a.txt"));
    const FakeWindowSystem::Point at = pixelOf(icon("a.txt"));
    application.tipsLeft = at.x - 20, application.tipsRight = at.x + 20;
    application.tipsTop = at.y - 20, application.tipsBottom = at.y + 20;
    leftClick();
    workspace->onDoubleClick();
    rightClick();
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(shell.executed.empty());
    EXPECT_TRUE(windows.menus.empty());
    EXPECT_TRUE(windows.desktopMenus.empty());

    application.tipsRight = application.tipsLeft;
    leftClick();
    workspace->onDoubleClick();
    rightClick();
    EXPECT_EQ(selected(), std::vector<Workspace::DesktopItem*>{icon("a.txt")});
    EXPECT_EQ(shell.executed.size(), 1u);
    EXPECT_EQ(windows.menus.size(), 1u);
}

// Each file goes in an operation of its own (the shell cancels a move of several under Wine); the
// next update reads the folders again and the moved files appear.
TEST_F(WorkspaceTest, FilesDroppedFromAnotherProgramMoveOntoTheDesktopAndGetIcons) {
    start({{"a.txt", false}});
    settle();
    workspace->onDropFiles({"C:\\other\\x.txt", "C:\\other\\y.txt"});
    ASSERT_EQ(shell.operations.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(shell.operations[i].operation, Workspace::Shell::opMove);
        EXPECT_EQ(shell.operations[i].to, kUserDesktop);
        EXPECT_EQ(shell.operations[i].from, std::vector<std::string>{i == 0 ? "C:\\other\\x.txt" : "C:\\other\\y.txt"});
    }
    const int invalidations = windows.invalidations;
    pass();
    std::vector<std::string> names;
    for (Workspace::DesktopItem* item : workspace->getIcons()) names.push_back(item->getName().c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "x.txt", "y.txt"}));
    EXPECT_GT(windows.invalidations, invalidations) << "the window is not drawn again for the new icons";
}

}  // namespace
