// The platform side of the registry: the real registry on Windows, an in-memory store natively.
// Implemented in win32/ and native/.
#pragma once

#include "base/Registry.h"

#include <cstdint>

namespace RegistryPlatform {
enum Type : uint32_t { Text = 1, Binary = 3 };  // REG_SZ, REG_BINARY
Registry::Key currentUser();
Registry::Key open(Registry::Key root, const char* path);    // null when it does not exist
Registry::Key create(Registry::Key root, const char* path);  // opens or creates
void close(Registry::Key key);
void setValue(Registry::Key key, const char* name, Type type, const void* data, uint32_t size);
// The stored size of a value; false when it does not exist.
bool querySize(Registry::Key key, const char* name, uint32_t* size);
// Reads a value of at most size bytes; false when it does not exist or is larger.
bool queryValue(Registry::Key key, const char* name, void* data, uint32_t size, uint32_t* got);
void deleteValue(Registry::Key key, const char* name);
// The running program's full path, terminated; the length or 0.
int modulePath(char* buffer, int size);
}  // namespace RegistryPlatform
