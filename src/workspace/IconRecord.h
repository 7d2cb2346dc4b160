// One icon's stored place, the registry value "Icon %03i": the icon's full path, the world matrix
// of its body, whether its label is shown and its size. The bytes, little-endian:
//   int32 L, L path bytes (no terminator), 16 float32 (row-major, translation in the last row),
//   int32 show-filename flag, float32 size.
// Records of older versions end after the matrix or after the flag; the missing fields take
// their defaults. Stored records are outside input: damaged ones are refused, never used.
#pragma once

#include "base/Registry.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <vector>

class Workspace::IconRecord {
public:
    // The longest path the shell hands out (MAX_PATH less the terminator).
    static constexpr int kMaxPathLength = 259;
    static constexpr int kFixedBytes = 76;
    static constexpr int kMaxBytes = kFixedBytes + kMaxPathLength;
    static constexpr float kDefaultSize = 0.85f;
    static constexpr float kMinSize = 0.5f;
    static constexpr float kMaxSize = 2.0f;

    String path;
    matrix4d pose;
    int32_t showFilename = 1;
    float size = kDefaultSize;

    // "Icon 001" ... "Icon 999", "Icon 1000".
    static String valueName(int number);

    // The record's bytes; empty when the path is empty or longer than kMaxPathLength.
    std::vector<uint8_t> encode() const;
    // Reads a record from its bytes. False (one trace line, this record unchanged) for a path
    // length that is negative, zero, beyond the bytes or the shell's longest path, a path holding
    // a zero byte, a matrix cut short, non-finite or not a rotation with a translation. A size
    // that is not finite becomes the default one, a size outside the size range is clamped. The
    // path comes back with backslashes.
    bool decode(const uint8_t* bytes, int count);

    // Record number n of the key; false when it is missing or refused.
    bool read(int number, Registry::Key key);
    // False when nothing could be written (see encode).
    bool write(int number, Registry::Key key) const;
};
