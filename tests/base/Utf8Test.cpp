// Names in UTF-8 and the platform's UTF-16: every name a file system holds goes there and back
// unchanged, and bytes that are not UTF-8 are refused rather than turned into another name.
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, NamesGoToUtf16AndBackUnchanged) {
    const struct {
        const char* name;
        size_t units;
    } rows[] = {
        {"abc.txt", 7},
        {"B\xC3\xA4r.txt", 7},                                // Bär.txt
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", 7},      // 日本語.txt
        {"\xCE\xA9mega", 5},                                  // Ωmega
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", 6},  // Привет
        {"\xF0\x9F\x98\x80.txt", 6},                          // an emoji: a surrogate pair
        {"", 0},
    };
    for (const auto& row : rows) {
        std::u16string units;
        ASSERT_TRUE(Utf8::toUtf16(row.name, units)) << row.name;
        EXPECT_EQ(units.size(), row.units) << row.name;
        EXPECT_EQ(Utf8::utf16Length(row.name), int(row.units)) << row.name;
        EXPECT_EQ(Utf8::fromUtf16(units), String(row.name)) << row.name;
    }
    std::u16string japanese;
    ASSERT_TRUE(Utf8::toUtf16("\xE6\x97\xA5", japanese));
    EXPECT_EQ(japanese, u"\u65E5");
}

TEST(Utf8, SurrogatesWithoutTheirPartnerComeBackAsTheyWere) {
    const std::u16string rows[] = {
        {u'a', char16_t(0xD800), u'b'},
        {char16_t(0xDC00), char16_t(0xD800)},  // a low before a high is no pair
        {char16_t(0xDBFF)},
    };
    for (const std::u16string& units : rows) {
        const String name = Utf8::fromUtf16(units);
        std::u16string back;
        ASSERT_TRUE(Utf8::toUtf16(name, back));
        EXPECT_EQ(back, units);
    }
}

TEST(Utf8, BytesThatAreNotUtf8AreRefused) {
    const char* const rows[] = {
        "B\xE4r.txt",          // an ANSI name of an earlier version
        "\x80",                // a continuation byte alone
        "a\xC3",               // a sequence cut short
        "\xC0\xAF",            // an over-long "/"
        "\xE0\x80\xAF",        // another
        "\xF4\x90\x80\x80",    // above U+10FFFF
        "\xFF",
    };
    for (const char* row : rows) {
        std::u16string units(u"x");
        EXPECT_FALSE(Utf8::toUtf16(row, units)) << row;
        EXPECT_TRUE(units.empty());
        EXPECT_FALSE(Utf8::isValid(row)) << row;
        EXPECT_EQ(Utf8::utf16Length(row), -1) << row;
    }
}

}  // namespace
