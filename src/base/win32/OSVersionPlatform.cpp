// The running system's version from GetVersionExA: the basic form first, the extended form
// when the system is NT 5 or later (older systems reject the larger record).
#include "base/OSVersion.h"
#include "base/OSVersionPlatform.h"

#include <windows.h>

#include <cstring>

bool OSVersionPlatform::read(OSVersion::Info& info) {
    OSVERSIONINFOEXA ex;
    std::memset(&ex, 0, sizeof ex);
    ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) return false;
    if (ex.dwPlatformId == VER_PLATFORM_WIN32_NT && ex.dwMajorVersion > 4) {
        std::memset(&ex, 0, sizeof ex);
        ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) return false;
    }
    info = OSVersion::Info();
    info.majorVersion = ex.dwMajorVersion;
    info.minorVersion = ex.dwMinorVersion;
    info.buildNumber = ex.dwBuildNumber;
    info.platformId = ex.dwPlatformId;
    std::memcpy(info.servicePack, ex.szCSDVersion, sizeof info.servicePack);
    info.servicePack[sizeof info.servicePack - 1] = 0;
    info.servicePackMajor = ex.wServicePackMajor;
    info.servicePackMinor = ex.wServicePackMinor;
    info.suiteMask = ex.wSuiteMask;
    info.productType = ex.wProductType;
    return true;
}
