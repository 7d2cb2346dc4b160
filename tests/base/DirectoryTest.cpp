// Folder listings: files and folders apart, "." and ".." left out, entry names and folders. The
// operating system's order is not sorted under Wine, so listings are compared as sets.
#include "TestFiles.h"
#include "base/Directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Copies the names into std::string, so the set stays usable after the Directory that holds the
// entries is gone.
std::set<std::string> namesOf(List<FileInfo*>& list) {
    std::set<std::string> names;
    for (auto* node = list.first(); node; node = node->next) names.insert(node->element->name.c_str());
    return names;
}

std::set<std::string> namesOf(List<FolderInfo*>& list) {
    std::set<std::string> names;
    for (auto* node = list.first(); node; node = node->next) names.insert(node->element->name.c_str());
    return names;
}

TEST(DirectoryTest, ListsFilesAndFoldersApart) {
    makeFolder("filelayer_dir");
    makeFolder("filelayer_dir/sub");
    // Sizes 5 and 0 let the loop below tell the two files apart, and show that an empty file is
    // still listed.
    writeBytes("filelayer_dir/a.txt", "12345");
    writeBytes("filelayer_dir/b.theme", "");
    {
        // The inner scope destroys the listing before its folder is taken away.
        Directory directory("filelayer_dir", false);
        EXPECT_EQ(namesOf(directory.getFiles()), (std::set<std::string>{"a.txt", "b.theme"}));
        EXPECT_EQ(namesOf(directory.getFolders()), (std::set<std::string>{"sub"}));
        for (auto* node = directory.getFiles().first(); node; node = node->next) {
            FileInfo& file = *node->element;
            EXPECT_EQ(file.fileSize, file.name == "a.txt" ? 5 : 0);
            EXPECT_STREQ(file.directory.c_str(), "filelayer_dir/");
            std::string absolute = file.absoluteDirectory.c_str();
            EXPECT_EQ(absolute.find('\\'), std::string::npos);
            // "filelayer_dir/" has 14 characters, so this compares the tail of the path; renaming
            // the folder means changing the number too.
            EXPECT_EQ(absolute.substr(absolute.size() - 14), "filelayer_dir/") << absolute;
        }
    }
    // Contents go before their parent, because a plain directory removal needs an empty folder.
    std::remove("filelayer_dir/a.txt");
    std::remove("filelayer_dir/b.theme");
    removeFolder("filelayer_dir/sub");
    removeFolder("filelayer_dir");
}

TEST(DirectoryTest, MissingFolderIsMadeOnlyWhenAsked) {
    {
        Directory directory("filelayer_newdir", false);
        EXPECT_EQ(directory.getFiles().getCount() + directory.getFolders().getCount(), 0);
    }
    // The "/." names the folder itself, so this checks that listing with false left no folder
    // behind.
    EXPECT_FALSE(fileExists("filelayer_newdir/."));
    {
        Directory directory("filelayer_newdir", true);
        EXPECT_EQ(directory.getFiles().getCount(), 0);
    }
    // Writing here needs the folder to exist, which shows that the listing with true really made
    // it.
    writeBytes("filelayer_newdir/x", "1");
    EXPECT_TRUE(fileExists("filelayer_newdir/x"));
    {
        Directory directory("filelayer_newdir", false);
        EXPECT_EQ(namesOf(directory.getFiles()), (std::set<std::string>{"x"}));
    }
    std::remove("filelayer_newdir/x");
    removeFolder("filelayer_newdir");
}

}  // namespace
