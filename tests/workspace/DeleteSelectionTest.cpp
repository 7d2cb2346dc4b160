// Deleting the selection: what reaches the shell, the answer, and the muting of contact sounds on
// every path.
#include "workspace/DeleteSelection.h"

#include "FakeShell.h"

#include <gtest/gtest.h>

#include <string>

using DeleteSelection = Workspace::DeleteSelection;

namespace {

// Records every hook call as one word, e.g. "frame basket+ 0+ release basket-".
struct RecordingHooks : DeleteSelection::Hooks {
    std::string calls;
    std::vector<DeleteSelection::Item> again;  // deleted from inside drawFrame when set
    int innerAnswer = -1;

    void drawFrame() override {
        calls += "frame ";
        // The inner run gets the same hooks and the list is never cleared, so a second request
        // that got as far as drawing a frame would recurse without end. It has to be turned away
        // before its first hook call.
        if (!again.empty()) innerAnswer = DeleteSelection::run(again, *this);
    }
    void muteWastebasket(bool mute) override { calls += mute ? "basket+ " : "basket- "; }
    // The index is the place in the whole selection, special items included: with the computer
    // first and a file second, the file is muted as "1+", not "0+".
    void muteItem(int index, bool mute) override {
        calls += std::to_string(index) + (mute ? "+ " : "- ");
    }
    void releaseButtons() override { calls += "release "; }
};

const char* const kFile = "C:\\users\\me\\Desktop\\a.txt";
const char* const kOther = "C:\\users\\Public\\Desktop\\b.txt";
const char* const kComputer = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

}  // namespace

TEST(DeleteSelection, AnswersAndMutesOnEveryPath) {
    struct Case {
        std::vector<DeleteSelection::Item> selection;
        bool shellSucceeds;
        DeleteSelection::Answer answer;
        std::vector<std::string> deleted;  // paths handed to the shell, none when not called
        std::string calls;
        const char* what;
    };
    const Case cases[] = {
        {{}, true, DeleteSelection::keptOrEmpty, {}, "", "nothing selected"},
        {{{kComputer, true}}, true, DeleteSelection::busyOrNothing, {},
         "frame basket+ basket- ", "only a special item"},
        {{{kComputer, true}, {kFile, false}}, true, DeleteSelection::deleted, {kFile},
         "frame basket+ 1+ release basket- ", "a file beside a special item"},
        {{{kFile, false}, {"C:/users/Public/Desktop/b.txt", false}}, true,
         DeleteSelection::deleted, {kFile, kOther}, "frame basket+ 0+ 1+ release basket- ",
         "files of both folders, each by its own full path"},
        {{{kFile, false}, {kComputer, true}}, false, DeleteSelection::keptOrEmpty, {kFile},
         "frame basket+ 0+ release basket- 0- ", "the shell failed or was cancelled"},
        // The shell would read "?" and "*" as wildcards and delete other files with it.
        {{{kFile, false}, {"C:\\users\\me\\Desktop\\???.txt", false}}, true,
         DeleteSelection::keptOrEmpty, {}, "frame basket+ 0+ 1+ release basket- 0- 1- ",
         "a path with a wildcard: nothing of the selection reaches the shell"},
    };
    for (const Case& c : cases) {
        FakeShell shell;
        shell.operationsSucceed = c.shellSucceeds;
        RecordingHooks hooks;
        EXPECT_EQ(DeleteSelection::run(c.selection, hooks), c.answer) << c.what;
        EXPECT_EQ(hooks.calls, c.calls) << c.what;
        if (c.deleted.empty()) {
            EXPECT_TRUE(shell.operations.empty()) << c.what;
        } else {
            ASSERT_EQ(shell.operations.size(), 1u) << c.what;
            EXPECT_EQ(shell.operations[0].operation, Workspace::Shell::opDelete);
            EXPECT_EQ(shell.operations[0].from, c.deleted) << c.what;
            EXPECT_EQ(shell.operations[0].to, "");
            EXPECT_EQ(shell.operations[0].flags, 0x140u);
        }
        EXPECT_FALSE(DeleteSelection::isRunning()) << c.what;
    }
}

TEST(DeleteSelection, ADeleteRequestWhileOneRunsDoesNothing) {
    FakeShell shell;
    RecordingHooks hooks;
    hooks.again = {{kOther, false}};
    EXPECT_EQ(DeleteSelection::run({{kFile, false}}, hooks), DeleteSelection::deleted);
    EXPECT_EQ(hooks.innerAnswer, DeleteSelection::busyOrNothing);
    ASSERT_EQ(shell.operations.size(), 1u);
    EXPECT_EQ(shell.operations[0].from, std::vector<std::string>{kFile});
    // The refused inner request adds no word of its own, and the outer delete carries on after it
    // as usual.
    EXPECT_EQ(hooks.calls, "frame basket+ 0+ release basket- ");
    EXPECT_FALSE(DeleteSelection::isRunning());
}
