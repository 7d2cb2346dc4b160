// The clipboard's file formats as bytes: the drop list, the id list array and the drop effect,
// and reading drop lists that other programs put there.
#include "workspace/ClipboardFormats.h"

#include <gtest/gtest.h>

using ClipboardFormats = Workspace::ClipboardFormats;
using Bytes = ClipboardFormats::Bytes;

namespace {

Bytes wideText(const std::u16string& text) {
    Bytes out;
    for (char16_t c : text) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace

TEST(ClipboardFormats, DropListIsWideHeaderThenTerminatedNamesThenOneMoreZero) {
    const Bytes header = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // U+20AC is what the ANSI code page makes of the euro byte: units go in as they are.
    const Bytes expected = cat({header, wideText(u"C:\\a.txt"), {0, 0},
                                wideText(u"D:\\\u20AC"), {0, 0}, {0, 0}});
    EXPECT_EQ(ClipboardFormats::dropFiles({u"C:\\a.txt", u"D:\\\u20AC"}), expected);
    EXPECT_EQ(ClipboardFormats::dropFiles({}), cat({header, {0, 0}}));
}

TEST(ClipboardFormats, ReadsWideAndNarrowDropLists) {
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
    ASSERT_TRUE(ClipboardFormats::readDropFiles(
        ClipboardFormats::dropFiles({u"C:\\a", u"C:\\\u00E9"}).data(),
        ClipboardFormats::dropFiles({u"C:\\a", u"C:\\\u00E9"}).size(), wide, narrow));
    EXPECT_EQ(wide, (std::vector<std::u16string>{u"C:\\a", u"C:\\\u00E9"}));
    EXPECT_TRUE(narrow.empty());

    // A narrow list whose names start after a longer header, as some programs write it.
    Bytes ansi = {24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9,
                  'C', ':', '\\', 'x', 0, 'y', 0, 0};
    ASSERT_TRUE(ClipboardFormats::readDropFiles(ansi.data(), ansi.size(), wide, narrow));
    EXPECT_EQ(narrow, (std::vector<std::string>{"C:\\x", "y"}));
    EXPECT_TRUE(wide.empty());
}

TEST(ClipboardFormats, RefusesDamagedDropListsAndSkipsOverlongNames) {
    const Bytes good = ClipboardFormats::dropFiles({u"C:\\a"});
    Bytes farOffset = good;
    farOffset[0] = 200;
    Bytes smallOffset = good;
    smallOffset[0] = 8;
    const Bytes unterminated(good.begin(), good.end() - 2);
    const Bytes cutInName(good.begin(), good.begin() + 23);
    struct Case { Bytes data; const char* what; };
    const Case cases[] = {{Bytes(good.begin(), good.begin() + 19), "shorter than the header"},
                          {farOffset, "names beyond the record"},
                          {smallOffset, "names inside the header"},
                          {unterminated, "no final zero"},
                          {cutInName, "record ends inside a name"}};
    std::vector<std::u16string> wide;
    std::vector<std::string> narrow;
    for (const Case& c : cases)
        EXPECT_FALSE(ClipboardFormats::readDropFiles(c.data.data(), c.data.size(), wide, narrow))
            << c.what;
    EXPECT_FALSE(ClipboardFormats::readDropFiles(nullptr, 40, wide, narrow));

    const std::u16string longName(ClipboardFormats::kMaxNameLength + 1, u'x');
    const std::u16string longest(ClipboardFormats::kMaxNameLength, u'y');
    const Bytes mixed = ClipboardFormats::dropFiles({longName, longest, u"C:\\b"});
    ASSERT_TRUE(ClipboardFormats::readDropFiles(mixed.data(), mixed.size(), wide, narrow));
    EXPECT_EQ(wide, (std::vector<std::u16string>{longest, u"C:\\b"}));
}

TEST(ClipboardFormats, IdListArrayHasTheDesktopRootAsParentAndEachItemTerminated) {
    const Bytes first = {4, 0, 'a', 'b'};
    const Bytes second = {3, 0, 'c', 5, 0, 'd', 'e', 'f'};  // two items: an absolute list
    const Bytes expected = {
        2, 0, 0, 0,                   // count
        16, 0, 0, 0,                  // parent at 4 x 2 + 8
        18, 0, 0, 0,                  // first item after the parent's two zero bytes
        24, 0, 0, 0,                  // second item after the first and its terminator
        0, 0,                         // the parent: the empty list
        4, 0, 'a', 'b', 0, 0,
        3, 0, 'c', 5, 0, 'd', 'e', 'f', 0, 0};
    EXPECT_EQ(ClipboardFormats::idListArray({first, second}), expected);
}

TEST(ClipboardFormats, DropEffectCarriesTheLinkBit) {
    EXPECT_EQ(ClipboardFormats::dropEffect(1), (Bytes{5, 0, 0, 0}));  // copy
    EXPECT_EQ(ClipboardFormats::dropEffect(2), (Bytes{6, 0, 0, 0}));  // cut
    const Bytes stored = {6, 0, 0, 0, 7};
    EXPECT_EQ(ClipboardFormats::readDropEffect(stored.data(), stored.size()), 6);
    EXPECT_EQ(ClipboardFormats::readDropEffect(stored.data(), 3), -1);
    EXPECT_EQ(ClipboardFormats::readDropEffect(nullptr, 4), -1);
}
