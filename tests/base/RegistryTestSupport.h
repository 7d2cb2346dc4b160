// Test support for registry tests that run natively (in-memory store) and under Wine (the real
// registry of the throw-away prefix): a key and value names of this process only, removal of
// the test key, and the raw bytes of a value as the registry holds them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RegistryTestSupport {
// A name unique to this test process, such as "Veldana Test 1234 Registry".
std::string uniqueName(const char* what);
// Removes HKEY_CURRENT_USER\Software\<name> with its values.
void removeKey(const std::string& name);
// The raw value under HKEY_CURRENT_USER\<keyPath>; false when it does not exist.
bool rawValue(const char* keyPath, const char* name, uint32_t* type, std::vector<uint8_t>* data);
// The running test program's full path.
std::string programPath();
}  // namespace RegistryTestSupport
