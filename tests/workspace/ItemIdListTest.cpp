// Item id list bytes and which paths the shell may take as items of one folder.
#include "workspace/ItemIdList.h"

#include <gtest/gtest.h>

using ItemIdList = Workspace::ItemIdList;

TEST(ItemIdList, MeasuresTheItemsBeforeTheTerminator) {
    struct Case { std::vector<uint8_t> list; int limit; int size; const char* what; };
    // Each item starts with a two-byte count, low byte first, that includes itself. The three
    // items measure 3 + 2 + 4 = 9; the middle one is a bare count. The two terminator bytes are
    // not part of the size.
    const Case cases[] = {
        {{0, 0}, 64, 0, "the empty list"},
        {{4, 0, 'a', 'b', 0, 0}, 64, 4, "one item"},
        {{3, 0, 'a', 2, 0, 4, 0, 'b', 'c', 0, 0}, 64, 9, "three items, one of them empty"},
        {{1, 0, 0, 0}, 64, -1, "a count below its own two bytes"},
        {{4, 0, 'a', 'b', 4, 0, 'c', 'd'}, 8, -1, "no terminator within the limit"},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemIdList::size(c.list.data(), c.limit), c.size) << c.what;
    // Null is an error here and gives -1, while an empty list is valid and gives 0.
    EXPECT_EQ(ItemIdList::size(nullptr), -1);

    const std::vector<uint8_t> two = {3, 0, 'a', 3, 0, 'b', 0, 0};
    // The copy stops before the terminator, hence the two bytes cut from the end.
    EXPECT_EQ(ItemIdList::bytes(two.data()), std::vector<uint8_t>(two.begin(), two.end() - 2));
    EXPECT_TRUE(ItemIdList::bytes(nullptr).empty());
}

TEST(ItemIdList, PathsShareAParentOnlyWithinOneFolder) {
    const String user = "C:\\users\\me\\Desktop\\";
    const String common = "C:\\users\\Public\\Desktop\\";
    struct Case { std::vector<String> paths; bool share; const char* what; };
    // The whole list must share one direct parent: a file one level deeper already breaks it, and
    // an empty list has no parent to share.
    const Case cases[] = {
        {{user + "a.txt", user + "b.txt"}, true, "two files of one folder"},
        {{user + "a.txt", "c:/USERS/me/desktop/b.txt"}, true, "separators and case"},
        {{user + "a.txt", common + "b.txt"}, false, "the user's and the common desktop"},
        {{user + "a.txt", user + "sub\\b.txt"}, false, "a file of a subfolder"},
        {{"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}",
          "::{645FF040-5081-101B-9F08-00AA002F954E}"}, true, "special items of the desktop"},
        {{"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", user + "a.txt"}, false,
         "a special item and a file"},
        {{}, false, "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemIdList::shareParent(c.paths), c.share) << c.what;

    EXPECT_EQ(ItemIdList::parentFolder(user + "a.txt"), "C:\\users\\me\\Desktop");
    // The root of a drive keeps its backslash, whereas other folders lose theirs.
    EXPECT_EQ(ItemIdList::parentFolder("C:\\a.txt"), "C:\\");
}
