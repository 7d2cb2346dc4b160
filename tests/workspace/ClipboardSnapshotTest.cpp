// The clipboard's files read once and asked per icon.
#include "workspace/ClipboardSnapshot.h"

#include "FakeShell.h"

#include <gtest/gtest.h>

using ClipboardSnapshot = Workspace::ClipboardSnapshot;

namespace {

// Counts the clipboard reads, so a refresh is seen to read it once whatever is asked later.
struct CountingShell : FakeShell {
    int reads = 0;
    bool getClipboardFiles(std::vector<String>& paths) override {
        ++reads;
        return FakeShell::getClipboardFiles(paths);
    }
};

}  // namespace

TEST(ClipboardSnapshot, MatchesPathsAsTheFileSystemDoesAndTellsCutFromCopy) {
    CountingShell shell;
    shell.putFiles({"C:\\users\\me\\Desktop\\a.txt"}, Workspace::Shell::kEffectMove | 4);
    ClipboardSnapshot snapshot;
    snapshot.refresh();
    EXPECT_TRUE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt"));
    EXPECT_TRUE(snapshot.contains("c:/users/me/desktop/A.TXT"));
    EXPECT_FALSE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt.lnk"));
    EXPECT_TRUE(snapshot.isCut("C:/users/me/Desktop/a.txt"));
    EXPECT_FALSE(snapshot.isCut("C:\\users\\me\\Desktop\\b.txt"));
    EXPECT_EQ(shell.reads, 1);

    shell.putFiles({"C:\\users\\me\\Desktop\\a.txt"}, Workspace::Shell::kEffectCopy | 4);
    snapshot.refresh();
    EXPECT_TRUE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt"));
    EXPECT_FALSE(snapshot.isCut("C:\\users\\me\\Desktop\\a.txt"));

    shell.clipboard.clear();
    snapshot.refresh();
    EXPECT_FALSE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt"));
    EXPECT_EQ(snapshot.getDropEffect(), -1);
}
