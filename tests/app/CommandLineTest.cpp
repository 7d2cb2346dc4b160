/*
 * Checks how a command line is turned into the log and windowed switches and a window size. Most
 * cases are rows of a table that runs through CommandLine::parse, while the number reader and an
 * empty String have small tests of their own. Width and height fall back separately to 1280 and
 * 1024 when they are absent, zero, negative or above 16384.
 */
#include "app/CommandLine.h"

#include "base/String.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Case {
    const char* text;
    bool log;
    bool windowed;
    int width;
    int height;
};

TEST(CommandLineTest, SwitchesAndSizes) {
    // Switches are found anywhere in the text and case counts: "my-logs" turns log on, "-LOG" does
    // not.
    const Case cases[] = {
        {"", false, false, 1280, 1024},
        {"-windowed", false, true, 1280, 1024},
        {"-width 800 -height 600", false, false, 1280, 1024},
        {"-windowed -height 600", false, true, 1280, 600},
        {"-windowed -width 800", false, true, 800, 1024},
        {"-height 600 -width    800 -windowed", false, true, 800, 600},
        {"-windowed -width800 -height\t600", false, true, 800, 600},
        {"-windowed -width 12x34", false, true, 12, 1024},
        // No usable size gives the default, never a window without a client area.
        {"-windowed -width=800 -height=600", false, true, 1280, 1024},
        {"-windowed -width -height", false, true, 1280, 1024},
        {"-windowed -width 0 -height 0", false, true, 1280, 1024},
        {"-windowed -width -800", false, true, 1280, 1024},
        {"-windowed -width 16384 -height 16385", false, true, 16384, 1024},
        {"-windowed -width 99999999999999999999", false, true, 1280, 1024},
        {"-log", true, false, 1280, 1024},
        {"C:\\my-logs\\x", true, false, 1280, 1024},
        {"-logfile -windowed", true, true, 1280, 1024},
        {"-LOG -Windowed", false, false, 1280, 1024},
    };
    for (const Case& c : cases) {
        CommandLine options = CommandLine::parse(c.text);
        // The text is streamed because a failure would otherwise not tell which row it belongs to.
        EXPECT_EQ(options.log, c.log) << c.text;
        EXPECT_EQ(options.windowed, c.windowed) << c.text;
        EXPECT_EQ(options.width, c.width) << c.text;
        EXPECT_EQ(options.height, c.height) << c.text;
    }
}

TEST(CommandLineTest, ReadNumberStopsAtTheFirstOtherCharacterAndSaturates) {
    EXPECT_EQ(CommandLine::readNumber("  42px"), 42);
    // No digit comes first, so the result is 0, which is why "-width=800" in the table ends at
    // 1280.
    EXPECT_EQ(CommandLine::readNumber("=800"), 0);
    // Held at INT_MAX instead of wrapping, the number stays above 16384 and parse gives the
    // default.
    EXPECT_EQ(CommandLine::readNumber("99999999999999999999"), INT_MAX);
}

TEST(CommandLineTest, EmptyStringGivesDefaults) {
    CommandLine options = CommandLine::parse(String());
    EXPECT_FALSE(options.log);
    EXPECT_FALSE(options.windowed);
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 1024);
}

}  // namespace
