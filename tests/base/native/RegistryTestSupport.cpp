// Registry test support over the native in-memory store.
#include "base/RegistryTestSupport.h"

#include "base/native/RegistryStore.h"

#include <unistd.h>

#include <string>

// The process id keeps the names of test processes running at the same time apart.
std::string RegistryTestSupport::uniqueName(const char* what) {
    return "Veldana Test " + std::to_string(::getpid()) + " " + what;
}

// The name is ignored: the store is reset as a whole, not key by key.
void RegistryTestSupport::removeKey(const std::string&) { RegistryStore::reset(); }

bool RegistryTestSupport::rawValue(const char* keyPath, const char* name, uint32_t* type,
                                   std::vector<uint8_t>* data) {
    return RegistryStore::getValue(keyPath, name, type, data);
}

std::string RegistryTestSupport::programPath() {
    char buffer[1024];
    // readlink adds no terminator, so the string is built from the returned length; a failure (-1)
    // gives an empty string.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, (size_t)n) : std::string();
}
