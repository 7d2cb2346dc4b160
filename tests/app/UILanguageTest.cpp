/*
 * Checks that a language id counts only as a whole: 0x0807 shares its low byte with 0x0407 yet
 * gives English, and so does 0x10407.
 */
#include "app/UILanguage.h"

#include <gtest/gtest.h>

namespace {

TEST(UILanguageTest, OnlyTheFourExactIdsChooseTheirLanguage) {
    const struct {
        unsigned id;
        const char* name;
    } cases[] = {
        {0x0407, "Deutsch"}, {0x0409, "English"}, {0x040E, "Hungarian"}, {0x041D, "Svenska"},
        {0x0807, "English"}, {0x0C07, "English"}, {0x0809, "English"}, {0x081D, "English"},
        {0x040C, "English"}, {0x0000, "English"}, {0x10407, "English"},
    };
    for (const auto& c : cases) EXPECT_STREQ(uiLanguageName(c.id), c.name) << std::hex << c.id;
}

}  // namespace
