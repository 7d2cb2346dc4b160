// Keys on the whole workspace: Return and Delete act with Ctrl held as without it.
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

}  // namespace
