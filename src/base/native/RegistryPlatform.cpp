// In-memory registry for the native build. Keys live until the process ends (reset only marks
// them deleted) so that no handle ever dangles.
#include "base/Registry.h"
#include "base/RegistryPlatform.h"
#include "base/native/RegistryStore.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

// Keeps all keys in one process-wide map from full lower-case path to key node, and hands out
// pointers to these nodes as handles. Opening and creating both join the parent's path with the
// relative one and look the result up, so two handles for the same path share their values. The
// value calls then work directly on the node's own map. A deleted node stays in place, and
// creating its path again revives it for the old handles too.
struct Registry::KeyData {
    bool exists = false;
    // The root's path is empty, so this flag keeps fullPath from putting a separator in front.
    bool isRoot = false;
    std::string path;  // lower case, below the root
    std::map<std::string, std::pair<uint32_t, std::vector<uint8_t>>> values;
};

namespace {

// Folds A to Z only and leaves other bytes alone. A null name becomes empty, so both address the
// same entry.
std::string lower(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return out;
}

struct Store {
    Registry::KeyData root;
    std::map<std::string, std::unique_ptr<Registry::KeyData>> keys;
    Store() {
        root.exists = true;
        root.isRoot = true;
    }
    // Without create, a path that was not made yet and a deleted one both give null.
    Registry::KeyData* find(const std::string& path, bool create) {
        auto it = keys.find(path);
        if (it == keys.end()) {
            if (!create) return nullptr;
            it = keys.emplace(path, std::make_unique<Registry::KeyData>()).first;
            it->second->path = path;
        }
        if (!it->second->exists) {
            if (!create) return nullptr;
            it->second->exists = true;
        }
        return it->second.get();
    }
};

Store& store() {
    static Store instance;
    return instance;
}

std::string fullPath(Registry::Key root, const char* path) {
    std::string below = lower(path);
    // A handle for "software" and the path "Demo" give "software\demo"; a null root counts as the
    // top.
    if (root && !root->isRoot) below = root->path + "\\" + below;
    return below;
}

}  // namespace

Registry::Key RegistryPlatform::currentUser() { return &store().root; }

Registry::Key RegistryPlatform::open(Registry::Key root, const char* path) {
    return store().find(fullPath(root, path), false);
}

Registry::Key RegistryPlatform::create(Registry::Key root, const char* path) {
    return store().find(fullPath(root, path), true);
}

void RegistryPlatform::close(Registry::Key) {}

void RegistryPlatform::setValue(Registry::Key key, const char* name, Type type, const void* data,
                                uint32_t size) {
    if (!key->exists) return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    key->values[lower(name)] = {type, std::vector<uint8_t>(bytes, bytes + size)};
}

bool RegistryPlatform::querySize(Registry::Key key, const char* name, uint32_t* size) {
    auto it = key->values.find(lower(name));
    if (it == key->values.end()) return false;
    *size = (uint32_t)it->second.second.size();
    return true;
}

bool RegistryPlatform::queryValue(Registry::Key key, const char* name, void* data, uint32_t size,
                                  uint32_t* got) {
    auto it = key->values.find(lower(name));
    // A buffer that is too small fails the call before data or got is written; querySize tells the
    // size needed.
    if (it == key->values.end() || it->second.second.size() > size) return false;
    // An empty vector may hold a null pointer, which memcpy must not receive even for zero bytes.
    if (!it->second.second.empty()) std::memcpy(data, it->second.second.data(), it->second.second.size());
    *got = (uint32_t)it->second.second.size();
    return true;
}

void RegistryPlatform::deleteValue(Registry::Key key, const char* name) {
    key->values.erase(lower(name));
}

int RegistryPlatform::modulePath(char* buffer, int size) {
    // readlink adds no terminator, so one byte is kept back for it.
    ssize_t n = ::readlink("/proc/self/exe", buffer, (size_t)size - 1);
    if (n <= 0) return 0;
    buffer[n] = 0;
    return (int)n;
}

void RegistryStore::reset() {
    for (auto& entry : store().keys) {
        entry.second->exists = false;
        entry.second->values.clear();
    }
}

bool RegistryStore::getValue(const char* keyPath, const char* name, uint32_t* type,
                             std::vector<uint8_t>* data) {
    Registry::KeyData* key = store().find(lower(keyPath), false);
    if (!key) return false;
    auto it = key->values.find(lower(name));
    if (it == key->values.end()) return false;
    // Callers may pass null for whichever part they do not need.
    if (type) *type = it->second.first;
    if (data) *data = it->second.second;
    return true;
}
