// A small console program for the script tests of the base library under Wine: it performs one
// registry or version operation named on its command line and prints the result, so that the
// scripts can check it against what Wine itself reports (wine reg query, the prefix's version).
#include "base/OSVersion.h"
#include "base/Registry.h"

#include <cstdio>
#include <cstring>

namespace {

int usage() {
    std::puts("usage: base_probe osversion | autostart (set|unset|refresh|query) NAME | "
              "firstrun KEY");
    return 2;
}

int osVersion() {
    OSVersion::init();
    const OSVersion::Info& info = OSVersion::getInfo();
    std::printf("version=%u.%u platform=%u code=%d vista=%d xp=%d\n", info.majorVersion,
                info.minorVersion, info.platformId, OSVersion::getWindowsVersion(),
                OSVersion::isWindowsVista() ? 1 : 0, OSVersion::isWindowsXPOrLater() ? 1 : 0);
    return 0;
}

int autostart(const char* action, const char* name) {
    if (!std::strcmp(action, "set"))
        Registry::setAutostart(name, true);
    else if (!std::strcmp(action, "unset"))
        Registry::setAutostart(name, false);
    else if (!std::strcmp(action, "refresh"))
        Registry::refreshAutostart(name);
    else if (std::strcmp(action, "query"))
        return usage();
    std::printf("autostart=%d\n", Registry::isAutostart(name) ? 1 : 0);
    return 0;
}

// The workspace's first-run test on HKEY_CURRENT_USER\Software\KEY; the first run also
// stores the 4-byte value "Probe" = 0x12345678 and every run reads it back.
int firstRun(const char* name) {
    Registry::Key key = Registry::openKey(name, false);
    const bool first = key == nullptr;
    if (first) key = Registry::openKey(name, true, Registry::currentUser());
    if (first) {
        const int32_t value = 0x12345678;
        Registry::writeBinary("Probe", &value, 4, key);
    }
    int32_t read = 0;
    const int32_t got = Registry::readValue("Probe", &read, 4, key);
    Registry::closeKey(key);
    std::printf("key=%d first=%d read=%d value=%08x\n", key ? 1 : 0, first ? 1 : 0, (int)got,
                (unsigned)read);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "osversion")) return osVersion();
    if (argc >= 3 && !std::strcmp(argv[1], "firstrun")) return firstRun(argv[2]);
    if (argc >= 4 && !std::strcmp(argv[1], "autostart")) return autostart(argv[2], argv[3]);
    return usage();
}
