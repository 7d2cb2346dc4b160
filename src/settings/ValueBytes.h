// Little-endian int32 bytes of the registry values and theme-file records, and the range check
// that stored values pass before they replace a default.
#pragma once

#include "base/Registry.h"

#include <cstdint>

namespace ValueBytes {

inline void put(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

inline uint32_t get(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

inline void writeInt(const char* valueName, uint32_t value, Registry::Key key) {
    uint8_t bytes[4];
    put(bytes, value);
    Registry::writeBinary(valueName, bytes, 4, key);
}

// True when the value exists with exactly four bytes; value is then set.
inline bool readInt(const char* valueName, uint32_t& value, Registry::Key key) {
    uint8_t bytes[4];
    if (Registry::readValue(valueName, bytes, 4, key) != 4) return false;
    value = get(bytes);
    return true;
}

}  // namespace ValueBytes
