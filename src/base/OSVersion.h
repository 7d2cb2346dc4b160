// Windows version tests: the version record of the running system and the version code table
// that decides between the Vista-only and the XP-only behaviour of icon images and dialogs.
#pragma once

#include <cstdint>

class OSVersion {
public:
    // The extended version record (OSVERSIONINFOEXA's fields, without its size word).
    struct Info {
        uint32_t majorVersion = 0;
        uint32_t minorVersion = 0;
        uint32_t buildNumber = 0;
        uint32_t platformId = 0;  // 1 Windows 9x, 2 NT, 3 CE
        char servicePack[128] = {};
        uint16_t servicePackMajor = 0;
        uint16_t servicePackMinor = 0;
        uint16_t suiteMask = 0;
        uint8_t productType = 0;
    };

    // Fills the record from the system. The record is also filled on first use, so code that
    // runs during static initialisation may ask for it.
    static void init();
    static const Info& getInfo();

    static int getWindowsVersion();
    static bool isWindowsVista();
    static bool isWindowsXPOrLater();

    // The same tests on a given record.
    static int getWindowsVersion(const Info& info);
    static bool isWindowsXPOrLater(const Info& info);

private:
    static Info& record();
};
