// Registry access over the platform's registry calls. Reads go through a scratch buffer, so a
// value of another size or a failed read never touches the caller's bytes.
#include "base/Registry.h"
#include "base/RegistryPlatform.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char* const kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const int kPathSize = 1024;

// Asks for the size first and the bytes second, and copies to the caller only after both
// succeeded. Equal minimum and maximum demand an exact size.
int32_t readInto(const char* valueName, void* buffer, int32_t minimum, int32_t maximum,
                 Registry::Key key) {
    if (!key || !valueName || !buffer || maximum <= 0) return 0;
    uint32_t size = 0;
    if (!RegistryPlatform::querySize(key, valueName, &size)) return 0;
    // Rejecting the size here also keeps the scratch buffer from growing beyond maximum. Both
    // bounds are positive in the calls below once maximum has passed the check above, so the casts
    // keep their values.
    if (size < (uint32_t)minimum || size > (uint32_t)maximum) return 0;
    std::vector<unsigned char> scratch(size);
    // The value may change between the two queries: a shorter one shows up as got != size, a
    // longer one makes queryValue fail.
    uint32_t got = 0;
    if (!RegistryPlatform::queryValue(key, valueName, scratch.data(), size, &got) || got != size)
        return 0;
    std::memcpy(buffer, scratch.data(), size);
    return (int32_t)size;
}

// The autostart data: the module path between double quotes, with its terminating zero.
void writeAutostart(Registry::Key run, const char* valueName) {
    char path[kPathSize];
    if (RegistryPlatform::modulePath(path, kPathSize) <= 0) return;
    // Room for the path, two quotes and the terminating zero.
    char quoted[kPathSize + 3];
    // Character 34 is the double quote. Without the quotes a path with a space, such as C:\My
    // Tools\a.exe, could be split at the space when the entry is run.
    std::snprintf(quoted, sizeof quoted, "%c%s%c", 34, path, 34);
    RegistryPlatform::setValue(run, valueName, RegistryPlatform::Text, quoted,
                               (uint32_t)std::strlen(quoted) + 1);
}

}  // namespace

Registry::Key Registry::currentUser() { return RegistryPlatform::currentUser(); }

// The first lookup is under the current user whatever root says; root matters only for creation.
// The caller hands the returned key to closeKey.
Registry::Key Registry::openKey(const char* name, bool create, Key root) {
    if (!name || !*name) return nullptr;  // never the Software key itself
    char path[kPathSize];
    std::snprintf(path, sizeof path, "Software\\%s", name);
    Key key = RegistryPlatform::open(RegistryPlatform::currentUser(), path);
    if (!key && create) key = RegistryPlatform::create(root ? root : currentUser(), path);
    return key;
}

void Registry::closeKey(Key key) {
    if (key) RegistryPlatform::close(key);
}

// Size 0 is accepted even with null data, but neither read function can tell such an empty value
// from a missing one: both return 0.
void Registry::writeBinary(const char* valueName, const void* data, int32_t size, Key key) {
    if (!key || !valueName || size < 0 || (!data && size > 0)) return;
    RegistryPlatform::setValue(key, valueName, RegistryPlatform::Binary, data, (uint32_t)size);
}

// A stored value of 12 bytes read with size 16 returns 0, so a record whose layout has grown falls
// back to the caller's defaults.
int32_t Registry::readValue(const char* valueName, void* buffer, int32_t size, Key key) {
    return readInto(valueName, buffer, size, size, key);
}

int32_t Registry::readRecord(const char* valueName, void* buffer, int32_t capacity, Key key) {
    return readInto(valueName, buffer, 1, capacity, key);
}

// Only the entry's presence counts; the path stored in it is not compared, so an entry with an
// outdated path still reads as on.
bool Registry::isAutostart(const char* valueName) {
    Key run = RegistryPlatform::open(RegistryPlatform::currentUser(), kRunKey);
    if (!run) return false;
    uint32_t size = 0;
    const bool exists = RegistryPlatform::querySize(run, valueName, &size);
    RegistryPlatform::close(run);
    return exists;
}

void Registry::setAutostart(const char* valueName, bool on) {
    // A fresh user profile may lack the Run key; switching autostart on creates it.
    Key run = on ? RegistryPlatform::create(RegistryPlatform::currentUser(), kRunKey)
                 : RegistryPlatform::open(RegistryPlatform::currentUser(), kRunKey);
    // When switching off, a missing Run key means there is no entry to delete.
    if (!run) return;
    if (on)
        writeAutostart(run, valueName);
    else
        RegistryPlatform::deleteValue(run, valueName);
    RegistryPlatform::close(run);
}

// The check comes first so that autostart the user has switched off is not switched on again by
// the rewrite.
void Registry::refreshAutostart(const char* valueName) {
    if (!isAutostart(valueName)) return;
    Key run = RegistryPlatform::open(RegistryPlatform::currentUser(), kRunKey);
    if (!run) return;
    writeAutostart(run, valueName);
    RegistryPlatform::close(run);
}
