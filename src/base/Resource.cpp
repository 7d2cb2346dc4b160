// Module resources: the portable reading side; locate() is the platform's.
#include "base/Resource.h"

#include <cstdint>
#include <cstring>

// The number 10 itself carried in a pointer; it must not be dereferenced as text.
const char* const Resource::rcData = reinterpret_cast<const char*>(uintptr_t(10));

namespace {
void*& moduleSlot() {
    static void* module = nullptr;
    return module;
}
}  // namespace

void Resource::setModule(void* module) { moduleSlot() = module; }

void* Resource::getModule() { return moduleSlot(); }

Resource::Resource(int id, const char* type) {
    if (locate(id, type, bytes, byteCount) && bytes) {
        opened = 1;
    } else {
        // Clears whatever locate() may have left behind, so a resource that is not open has size
        // 0.
        bytes = nullptr;
        byteCount = 0;
    }
}

int Resource::read(void* buffer, int count) {
    if (!buffer) return -1;
    if (!bytes || count <= 0 || position >= byteCount) return 0;
    // Comparing with the remainder avoids adding count to position, which could overflow for a
    // huge count. With 100 bytes and position 90, a count of 64 copies 10.
    int n = count < byteCount - position ? count : byteCount - position;
    std::memcpy(buffer, bytes + position, n);
    position += n;
    return n;
}

int Resource::seek(int offset, int origin) {
    position = seekWithin(position, byteCount, offset, origin);
    return position;
}
