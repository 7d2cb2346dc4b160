// One icon's stored place, the registry value "Icon %03i": the icon's full path, the world matrix
// of its body, whether its label is shown and its size. The bytes, little-endian:
//   int32 L, L path bytes (no terminator), 16 float32 (row-major, translation in the last row),
//   int32 show-filename flag, float32 size.
// Records of older versions end after the matrix or after the flag; the missing fields take
// their defaults. Stored records are outside input: damaged ones are refused, never used.
// The path is UTF-8, as the desktop keeps names. Earlier versions wrote it in the system's ANSI
// code page: a stored path that is not UTF-8 is read in that code page, so its icon still finds
// its place (and the next save writes it as UTF-8). An ANSI path whose bytes happen to form
// UTF-8 (such as "Ã¤", two letters of 1252) is taken as UTF-8 and matches no icon.
#pragma once

#include "base/Registry.h"
#include "base/String.h"
#include "base/matrix4d.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <vector>

class Workspace::IconRecord {
public:
    // The longest path the shell hands out (MAX_PATH less the terminator), in UTF-16 units.
    static constexpr int kMaxPathLength = 259;
    // The bytes such a path takes in UTF-8 at most (three per unit).
    static constexpr int kMaxPathBytes = 3 * kMaxPathLength;
    static constexpr int kFixedBytes = 76;
    static constexpr int kMaxBytes = kFixedBytes + kMaxPathBytes;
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
    // path comes back with backslashes, in UTF-8.
    bool decode(const uint8_t* bytes, int count);

    // Record number n of the key; false when it is missing or refused.
    bool read(int number, Registry::Key key);
    // False when nothing could be written (see encode).
    bool write(int number, Registry::Key key) const;

    // The path's length as the shell counts it (UTF-16 units; bytes for a text not UTF-8).
    static int pathLength(const String& path);
};
