// The real registry through advapi32; Registry::Key is the HKEY itself.
#include "base/Registry.h"
#include "base/RegistryPlatform.h"

#include <windows.h>

namespace {
// Passes registry calls on to advapi32, casting between the opaque key and HKEY. A key from open
// or create belongs to the caller, who gives it to close; null means failure. A value of unknown
// length takes two calls, querySize for the buffer and then queryValue.
HKEY hkey(Registry::Key key) { return reinterpret_cast<HKEY>(key); }
Registry::Key wrap(HKEY key) { return reinterpret_cast<Registry::Key>(key); }
}  // namespace

// A predefined key that needs no opening first; it serves as root for open and create.
Registry::Key RegistryPlatform::currentUser() { return wrap(HKEY_CURRENT_USER); }

Registry::Key RegistryPlatform::open(Registry::Key root, const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyA(hkey(root), path, &key) != ERROR_SUCCESS) return nullptr;
    return wrap(key);
}

// An existing key is opened with its values intact, so this also serves as open-or-create.
Registry::Key RegistryPlatform::create(Registry::Key root, const char* path) {
    HKEY key = nullptr;
    if (RegCreateKeyA(hkey(root), path, &key) != ERROR_SUCCESS) return nullptr;
    return wrap(key);
}

void RegistryPlatform::close(Registry::Key key) { RegCloseKey(hkey(key)); }

// For string types size has to count the terminating zero as well.
void RegistryPlatform::setValue(Registry::Key key, const char* name, Type type, const void* data,
                                uint32_t size) {
    RegSetValueExA(hkey(key), name, 0, type, static_cast<const BYTE*>(data), size);
}

bool RegistryPlatform::querySize(Registry::Key key, const char* name, uint32_t* size) {
    DWORD bytes = 0;
    // With no data buffer the call only reports the stored size in bytes.
    if (RegQueryValueExA(hkey(key), name, nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    *size = bytes;
    return true;
}

bool RegistryPlatform::queryValue(Registry::Key key, const char* name, void* data, uint32_t size,
                                  uint32_t* got) {
    // Goes in as the buffer's capacity and comes back as the bytes stored. A buffer that is too
    // small makes the call fail, and *got stays as it was.
    DWORD bytes = size;
    if (RegQueryValueExA(hkey(key), name, nullptr, nullptr, static_cast<BYTE*>(data), &bytes) !=
        ERROR_SUCCESS)
        return false;
    *got = bytes;
    return true;
}

void RegistryPlatform::deleteValue(Registry::Key key, const char* name) {
    RegDeleteValueA(hkey(key), name);
}

int RegistryPlatform::modulePath(char* buffer, int size) {
    DWORD n = GetModuleFileNameA(nullptr, buffer, (DWORD)size);
    if (n == 0 || n >= (DWORD)size) return 0;  // failed or cut: no path rather than a wrong one
    return (int)n;
}
