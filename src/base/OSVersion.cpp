// Windows version tests over the version record.
#include "base/OSVersion.h"
#include "base/OSVersionPlatform.h"

OSVersion::Info& OSVersion::record() {
    static Info info = [] {
        Info fresh;
        OSVersionPlatform::read(fresh);
        return fresh;
    }();
    return info;
}

void OSVersion::init() {
    Info fresh;
    OSVersionPlatform::read(fresh);
    record() = fresh;
}

const OSVersion::Info& OSVersion::getInfo() { return record(); }

int OSVersion::getWindowsVersion(const Info& info) {
    const uint32_t major = info.majorVersion;
    const uint32_t minor = info.minorVersion;
    const uint32_t build = info.buildNumber & 0xFFFF;
    switch (info.platformId) {
    case 1:  // Windows 95, 98, Me
        if (major != 4) return 0;
        if (minor < 10) {
            if (build == 950) return 1;
            if (build > 950 && build <= 1080) return 2;
            if (build > 1080) return 3;
            return 0;
        }
        if (minor == 10) {
            if (build == 1998) return 4;
            if (build > 1998 && build <= 2182) return 5;
            if (build > 2182) return 6;
            return 0;
        }
        return minor == 90 ? 7 : 0;
    case 2:  // NT
        if (major == 3 && minor == 51) return 101;
        if (major == 4 && minor == 0) return 102;
        if (major == 5 && minor == 0) return 103;
        if (major == 5 && minor == 1) return 104;
        if (major == 5 && minor == 2) return 105;
        if (major == 6 && minor == 0) return 106;
        return 0;
    case 3:  // CE
        return 201;
    default:
        return 0;
    }
}

bool OSVersion::isWindowsXPOrLater(const Info& info) {
    return info.platformId == 2 &&
           (info.majorVersion > 5 || (info.majorVersion == 5 && info.minorVersion > 0));
}

int OSVersion::getWindowsVersion() { return getWindowsVersion(getInfo()); }

bool OSVersion::isWindowsVista() { return getWindowsVersion() == 106; }

bool OSVersion::isWindowsXPOrLater() { return isWindowsXPOrLater(getInfo()); }
