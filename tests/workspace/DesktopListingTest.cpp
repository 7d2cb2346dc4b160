// Both desktop folders read through the shell into the icons, their records and back.
#include "workspace/DesktopListing.h"

#include "FakeShell.h"
#include "WorkspaceTestSupport.h"
#include "workspace/DesktopItem.h"
#include "workspace/IconPositions.h"

#include <gtest/gtest.h>

#include <memory>

using DesktopItem = Workspace::DesktopItem;
using DesktopListing = Workspace::DesktopListing;
using Shell = Workspace::Shell;

namespace {

// Nine entries are set up so that five survive. Both spellings of desktop.ini and Veldana.lnk are
// left out, and same.txt gives way to SAME.txt of the common folder, since names are compared
// without case. One folder path ends in a backslash and the other does not, yet the joined paths
// must have a single separator.
void fillDesktop(FakeShell& shell) {
    // The shell may hand a path in either form; the listing settles on backslashes.
    shell.addFolder(Shell::kDesktopDirectory, "C:/users/me/Desktop",
                    {{"notes.txt", false}, {"desktop.ini", false}, {"Veldana.lnk", false},
                     {"Projects", true}, {"same.txt", false}});
    shell.addFolder(Shell::kCommonDesktopDirectory, "C:\\users\\Public\\Desktop\\",
                    {{"Tool.lnk", false}, {"Desktop.ini", false}, {"Shared", true},
                     {"SAME.txt", false}});
}

// Keeps the listing's order, so item i belongs to entry i. The items start without a stored pose.
std::vector<std::unique_ptr<DesktopItem>> itemsOf(const DesktopListing& listing) {
    std::vector<std::unique_ptr<DesktopItem>> items;
    for (const DesktopListing::Entry& e : listing.getEntries())
        items.push_back(std::make_unique<DesktopItem>(e.name, e.path, e.type));
    return items;
}

// The result only borrows the items: the vector of owners has to outlive every use of it.
IconPositions::Items view(const std::vector<std::unique_ptr<DesktopItem>>& items) {
    IconPositions::Items result;
    for (auto& item : items) result.push_back(item.get());
    return result;
}

TEST(DesktopListing, MergesBothFoldersInOrderWithoutExcludedNames) {
    FakeShell shell;
    fillDesktop(shell);
    DesktopListing listing;
    EXPECT_TRUE(listing.read(shell));
    // Folders come before files, and within each group the common folder's entries come before the
    // user's.
    const char* expected[][2] = {{"Shared", "C:\\users\\Public\\Desktop\\Shared"},
                                 {"Projects", "C:\\users\\me\\Desktop\\Projects"},
                                 {"Tool.lnk", "C:\\users\\Public\\Desktop\\Tool.lnk"},
                                 {"SAME.txt", "C:\\users\\Public\\Desktop\\SAME.txt"},
                                 {"notes.txt", "C:\\users\\me\\Desktop\\notes.txt"}};
    ASSERT_EQ(listing.getEntries().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(listing.getEntries()[i].name, String(expected[i][0])) << i;
        EXPECT_EQ(listing.getEntries()[i].path, String(expected[i][1])) << i;
    }
    EXPECT_EQ(listing.getEntries()[0].type, int(DesktopItem::folder));
    EXPECT_EQ(listing.getEntries()[4].type, int(DesktopItem::file));
}

TEST(DesktopListing, OnlyAnUnreadableFolderMakesTheListingIncomplete) {
    FakeShell shell;
    fillDesktop(shell);
    shell.folders.erase("C:\\users\\Public\\Desktop\\");
    DesktopListing listing;
    EXPECT_FALSE(listing.read(shell));
    EXPECT_EQ(listing.getEntries().size(), 3u);  // the user's folder still counts

    FakeShell empty;
    empty.addFolder(Shell::kDesktopDirectory, "C:\\u", {{"desktop.ini", false}});
    empty.addFolder(Shell::kCommonDesktopDirectory, "C:\\p", {});
    EXPECT_TRUE(listing.read(empty)) << "both folders read and empty: nothing is left";
    EXPECT_TRUE(listing.getEntries().empty());

    FakeShell none;
    EXPECT_FALSE(listing.read(none));
    EXPECT_TRUE(listing.getEntries().empty());
}

TEST(DesktopListing, ListedIconsGoIntoTheRecordsAndBack) {
    FakeShell shell;
    fillDesktop(shell);
    Registry::Key key = testKey("listing");
    DesktopListing listing;
    {
        listing.read(shell);
        auto items = itemsOf(listing);
        // Each icon's x position is its index in the first listing, a mark by which it can be
        // recognised after loading: Tool.lnk gets 2.
        for (size_t i = 0; i < items.size(); ++i) {
            matrix4d pose;
            pose.m[3][0] = float(i);
            items[i]->setPose(pose);
        }
        IconPositions store(key);
        store.setListingComplete(listing.isComplete());
        store.load(view(items));
        store.save(view(items));
    }
    int32_t count = 0;
    // The 4 is the size in bytes of count, which has to stay a 32-bit integer.
    Registry::readValue("Icon Count", &count, 4, key);
    EXPECT_EQ(count, 5);

    // The next start lists the folders in another order.
    std::swap(shell.folders["C:/users/me/Desktop"][0], shell.folders["C:/users/me/Desktop"][4]);
    listing.read(shell);
    // These icons are built anew and the first store is gone with its block, so the marks can only
    // come back through the registry key.
    auto items = itemsOf(listing);
    IconPositions store(key);
    store.load(view(items));
    const char* names[] = {"Shared", "Projects", "Tool.lnk", "SAME.txt", "notes.txt"};
    for (auto& item : items) {
        // Looks up the index the name had in the first listing. A name that is not found gives 5,
        // which no saved pose has, so the comparison fails.
        const int expected = int(std::find_if(std::begin(names), std::end(names), [&](const char* n) {
                                     return item->getName() == String(n);
                                 }) - std::begin(names));
        EXPECT_FLOAT_EQ(item->getPose().m[3][0], float(expected)) << item->getName().c_str();
    }
    Registry::closeKey(key);
}

}  // namespace
