// Native stand-in for the registry: an in-memory store behind the same Registry functions, so
// the code that keeps settings and records can be tested without Windows. Key paths and value
// names compare case-insensitively, as in the registry. Test hooks below.
#pragma once

#include <cstdint>
#include <vector>

namespace RegistryStore {
// Forgets every key and value; handles that are still open stay valid and refer to deleted
// keys (writes to them are lost, reads find nothing).
void reset();
// The raw value under HKEY_CURRENT_USER\<keyPath>; false when it does not exist.
bool getValue(const char* keyPath, const char* name, uint32_t* type, std::vector<uint8_t>* data);
}  // namespace RegistryStore
