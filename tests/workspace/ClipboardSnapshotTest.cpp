// The clipboard's files read once and asked per icon, and read again only after a change.
#include "workspace/ClipboardSnapshot.h"

#include "FakeShell.h"

#include <gtest/gtest.h>

using ClipboardSnapshot = Workspace::ClipboardSnapshot;
using Shell = Workspace::Shell;

namespace {

// Counts the clipboard reads, so a refresh is seen to read it once whatever is asked later.
struct CountingShell : FakeShell {
    int reads = 0;
    ClipboardRead getClipboardFiles(std::vector<String>& paths) override {
        ++reads;
        return FakeShell::getClipboardFiles(paths);
    }
};

}  // namespace

TEST(ClipboardSnapshot, MatchesPathsAsTheFileSystemDoesAndTellsCutFromCopy) {
    CountingShell shell;
    shell.putFiles({"C:\\users\\me\\Desktop\\a.txt"}, Shell::kEffectMove | 4);
    ClipboardSnapshot snapshot;
    snapshot.refresh();
    EXPECT_TRUE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt"));
    EXPECT_TRUE(snapshot.contains("c:/users/me/desktop/A.TXT"));
    EXPECT_FALSE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt.lnk"));
    EXPECT_TRUE(snapshot.isCut("C:/users/me/Desktop/a.txt"));
    EXPECT_FALSE(snapshot.isCut("C:\\users\\me\\Desktop\\b.txt"));
    EXPECT_EQ(shell.reads, 1);

    shell.putFiles({"C:\\users\\me\\Desktop\\a.txt"}, Shell::kEffectCopy | 4);
    snapshot.refresh();
    EXPECT_TRUE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt"));
    EXPECT_FALSE(snapshot.isCut("C:\\users\\me\\Desktop\\a.txt"));

    // Without a change counter every refresh reads the clipboard.
    shell.clipboard.clear();
    snapshot.refresh();
    EXPECT_FALSE(snapshot.contains("C:\\users\\me\\Desktop\\a.txt"));
    EXPECT_EQ(snapshot.getDropEffect(), -1);
}

TEST(ClipboardSnapshot, ReadsAgainOnlyWhenTheCounterMoved) {
    CountingShell shell;
    shell.clipboardSequence = 7;
    ClipboardSnapshot snapshot;
    EXPECT_TRUE(snapshot.refresh());  // the first refresh always reads
    EXPECT_FALSE(snapshot.refresh());
    EXPECT_FALSE(snapshot.contains("C:\\D\\a.txt"));
    EXPECT_EQ(shell.reads, 1);

    shell.putFiles({"C:\\D\\a.txt"}, Shell::kEffectMove);
    EXPECT_TRUE(snapshot.refresh());
    EXPECT_TRUE(snapshot.isCut("C:\\D\\a.txt"));
    EXPECT_FALSE(snapshot.refresh());
    EXPECT_TRUE(snapshot.isCut("C:\\D\\a.txt"));
    EXPECT_EQ(shell.reads, 2);

    // Another program empties the clipboard: only the counter tells.
    shell.clipboard.clear();
    ++shell.clipboardSequence;
    EXPECT_TRUE(snapshot.refresh());
    EXPECT_FALSE(snapshot.contains("C:\\D\\a.txt"));
    EXPECT_EQ(shell.reads, 3);
}

TEST(ClipboardSnapshot, AHeldClipboardKeepsTheLastFilesAndIsReadAgainNextTime) {
    CountingShell shell;
    shell.clipboardSequence = 1;
    shell.putFiles({"C:\\D\\a.txt"}, Shell::kEffectMove);
    ClipboardSnapshot snapshot;
    snapshot.refresh();

    // Another program opens the clipboard to put something new on it.
    shell.clipboardBusy = true;
    shell.putFiles({"C:\\D\\b.txt"}, Shell::kEffectMove);
    EXPECT_FALSE(snapshot.refresh());
    EXPECT_TRUE(snapshot.isCut("C:\\D\\a.txt"));
    EXPECT_FALSE(snapshot.refresh());
    EXPECT_EQ(shell.reads, 3);  // each refresh tried

    // Let go: the new files show although the counter did not move since the failed reads.
    shell.clipboardBusy = false;
    EXPECT_TRUE(snapshot.refresh());
    EXPECT_FALSE(snapshot.contains("C:\\D\\a.txt"));
    EXPECT_TRUE(snapshot.isCut("C:\\D\\b.txt"));
}
