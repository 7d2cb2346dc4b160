// Test keys in the real registry of the Wine prefix.
#include "settings/SettingsTestSupport.h"

#include <windows.h>

std::string TestRegistry::uniqueName() {
    return "Veldana Test " + std::to_string(GetCurrentProcessId()) + " Settings";
}

void TestRegistry::removeKey(const std::string& name) {
    RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + name).c_str());
}
