// Test keys in the native in-memory registry.
#include "settings/SettingsTestSupport.h"

#include "base/native/RegistryStore.h"

#include <unistd.h>

std::string TestRegistry::uniqueName() {
    return "Veldana Test " + std::to_string(::getpid()) + " Settings";
}

void TestRegistry::removeKey(const std::string&) { RegistryStore::reset(); }
