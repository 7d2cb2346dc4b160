// The version code table and the XP-or-later test as pure functions of a version record.
#include "base/OSVersion.h"

#include <gtest/gtest.h>

namespace {

// Builds a record from plain numbers, so the rules can be tested for any system without asking the
// one the test runs on.
OSVersion::Info version(uint32_t platform, uint32_t major, uint32_t minor, uint32_t build) {
    OSVersion::Info info;
    info.platformId = platform;
    info.majorVersion = major;
    info.minorVersion = minor;
    info.buildNumber = build;
    return info;
}

// Build numbers decide within one version: for 4.0 on platform 1, 949 gives 0, 950 gives 1, 1080
// gives 2, and the 4.3 record with 1081 gives 3. Code 0 means no table entry, not an old system,
// so Windows 7 has code 0 and still counts as XP or later.
TEST(OSVersionTest, VersionCodeTable) {
    struct Case {
        OSVersion::Info info;
        int code;
        bool xpOrLater;
        const char* what;
    } cases[] = {
        {version(1, 4, 0, 949), 0, false, "Windows 95 build 949"},
        {version(1, 4, 0, 950), 1, false, "Windows 95"},
        {version(1, 4, 0, 1080), 2, false, "Windows 95 OSR2 upper bound"},
        {version(1, 4, 3, 1081), 3, false, "Windows 95 later"},
        {version(1, 4, 10, 1998), 4, false, "Windows 98"},
        {version(1, 4, 10, 0x040A0000 | 2182), 5, false, "98 SE, build high word ignored"},
        {version(1, 4, 10, 2183), 6, false, "98 later"},
        {version(1, 4, 10, 1997), 0, false, "98 before release"},
        {version(1, 4, 90, 3000), 7, false, "Windows Me"},
        {version(2, 3, 51, 1057), 101, false, "NT 3.51"},
        {version(2, 4, 0, 1381), 102, false, "NT 4"},
        {version(2, 5, 0, 2195), 103, false, "Windows 2000"},
        {version(2, 5, 1, 2600), 104, true, "Windows XP"},
        {version(2, 5, 2, 3790), 105, true, "Windows Server 2003 / XP x64"},
        {version(2, 6, 0, 6002), 106, true, "Windows Vista"},
        {version(2, 6, 1, 7601), 0, true, "Windows 7"},
        {version(2, 10, 0, 19045), 0, true, "Windows 10"},
        {version(3, 5, 0, 0), 201, false, "CE"},
        {version(0, 6, 0, 0), 0, false, "unknown platform"},
    };
    // The two functions are checked separately because one cannot be derived from the other: code
    // 0 occurs with both answers. The platform counts too, as major version 6 on platform 0 is not
    // XP or later.
    for (const Case& c : cases) {
        EXPECT_EQ(OSVersion::getWindowsVersion(c.info), c.code) << c.what;
        EXPECT_EQ(OSVersion::isWindowsXPOrLater(c.info), c.xpOrLater) << c.what;
    }
}

}  // namespace
