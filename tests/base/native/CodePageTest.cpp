// The native stand-in of the ANSI code page reads Windows-1252, as the Western systems whose
// stored names it stands for.
#include "base/CodePagePlatform.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CodePagePlatform, AnsiBytesAreReadAsWindows1252) {
    const struct {
        const char* ansi;
        const char* utf8;
    } rows[] = {
        {"C:\\Desktop\\B\xE4r.txt", "C:\\Desktop\\B\xC3\xA4r.txt"},
        {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},  // € Ÿ ÿ
        {"\x81", "\xC2\x81"},                                  // unused: its own value
        {"plain", "plain"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CodePagePlatform::ansiToUtf8(row.ansi, int(std::strlen(row.ansi))), String(row.utf8))
            << row.ansi;
}
