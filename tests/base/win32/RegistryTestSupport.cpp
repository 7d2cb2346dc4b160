// Registry test support over the real registry.
#include "base/RegistryTestSupport.h"

#include <windows.h>

#include <string>

std::string RegistryTestSupport::uniqueName(const char* what) {
    return "Veldana Test " + std::to_string(GetCurrentProcessId()) + " " + what;
}

void RegistryTestSupport::removeKey(const std::string& name) {
    // The result is ignored, so a key that does not exist is no error. RegDeleteKeyA removes a key
    // with its values but refuses one that has subkeys.
    RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + name).c_str());
}

bool RegistryTestSupport::rawValue(const char* keyPath, const char* name, uint32_t* type,
                                   std::vector<uint8_t>* data) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD kind = 0, size = 0;
    // With a null buffer the query reports only the type and the size in bytes.
    bool ok = RegQueryValueExA(key, name, nullptr, &kind, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        // The extra byte keeps the buffer pointer non-null for an empty value; the resize below
        // takes it off again.
        std::vector<uint8_t> bytes(size + 1);
        ok = RegQueryValueExA(key, name, nullptr, &kind, bytes.data(), &size) == ERROR_SUCCESS;
        bytes.resize(size);
        if (type) *type = kind;
        if (data) *data = bytes;
    }
    RegCloseKey(key);
    return ok;
}

std::string RegistryTestSupport::programPath() {
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    // The returned length excludes the terminator, and 0 on failure gives an empty string.
    return std::string(buffer, n);
}
