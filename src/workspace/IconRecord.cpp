// The icon position record codec.
#include "workspace/IconRecord.h"

#include "base/CodePagePlatform.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "workspace/Shell.h"

#include <cmath>
#include <cstring>

namespace {

// Shifting the value puts the low byte first whatever the machine's own byte order: 259 becomes 3,
// 1, 0, 0.
void putInt(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Each byte is widened to 32 unsigned bits before its shift; as a plain int, a high byte of 128 or
// more would be shifted into the sign bit.
uint32_t getInt(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float getFloat(const uint8_t* p) {
    // The float's bits go through getInt, so floats share the integers' byte order. The copy
    // avoids reading a float from an address that may not be aligned for one.
    const uint32_t bits = getInt(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Physics hands back rotations orthonormal to about 1e-6; anything beyond this was not written
// by a body and is refused.
constexpr float kRotationTolerance = 0.01f;
// Positions of a room a few units wide; beyond this a value is garbage, not a pose.
constexpr float kMaxCoordinate = 1.0e5f;

// Checks that rows 0 to 2 are a right-handed rotation and row 3 a finite position, then removes
// the float noise of the stored rotation (Gram-Schmidt), so the body gets an exact one.
const char* validatePose(matrix4d& m) {
    // This has to come first: every comparison with a NaN is false, so the tolerance tests below
    // would let one pass.
    for (auto& row : m.m)
        for (float v : row)
            if (!std::isfinite(v)) return "a matrix entry is not finite";
    for (int i = 0; i < 3; ++i)
        if (std::fabs(m.m[i][3]) > kRotationTolerance) return "the matrix is not affine";
    if (std::fabs(m.m[3][3] - 1.0f) > kRotationTolerance) return "the matrix is not affine";
    vec3d x(m.m[0][0], m.m[0][1], m.m[0][2]);
    vec3d y(m.m[1][0], m.m[1][1], m.m[1][2]);
    vec3d z(m.m[2][0], m.m[2][1], m.m[2][2]);
    const vec3d axes[3] = {x, y, z};
    // The dot product is the squared length, so a tolerance of 0.01 admits lengths from about
    // 0.995 to 1.005.
    for (const vec3d& a : axes)
        if (std::fabs(a.dot(a) - 1.0f) > kRotationTolerance) return "an axis is not of unit length";
    if (std::fabs(x.dot(y)) > kRotationTolerance || std::fabs(x.dot(z)) > kRotationTolerance ||
        std::fabs(y.dot(z)) > kRotationTolerance)
        return "the axes are not perpendicular";
    // For axes that passed the tests above this product is close to 1 or -1, so its sign alone
    // tells a rotation from a mirroring. It must be tested before z is rebuilt below, which would
    // hide the mirroring.
    if (x.cross(y).dot(z) < 0.0f) return "the matrix mirrors";
    for (int i = 0; i < 3; ++i)
        if (std::fabs(m.m[3][i]) > kMaxCoordinate) return "the position lies far outside the room";
    auto unit = [](vec3d v) { return v * (1.0f / std::sqrt(v.dot(v))); };
    // x keeps its direction, y loses its part along x, and z is derived from both. The lengths
    // were found close to 1, so unit never divides by zero.
    x = unit(x);
    y = unit(y - x * x.dot(y));
    z = x.cross(y);
    m = matrix4d(x, y, z, vec3d(m.m[3][0], m.m[3][1], m.m[3][2]));
    return nullptr;
}

}  // namespace

String Workspace::IconRecord::valueName(int number) {
    String name;
    return String::format(name, "Icon %03i", number);
}

int Workspace::IconRecord::pathLength(const String& path) {
    const int units = Utf8::utf16Length(path);
    return units < 0 ? path.getLength() : units;
}

std::vector<uint8_t> Workspace::IconRecord::encode() const {
    std::vector<uint8_t> out;
    const int length = path.getLength();
    if (length <= 0 || length > kMaxPathBytes || pathLength(path) > kMaxPathLength) return out;
    out.reserve(size_t(kFixedBytes + length));
    putInt(out, uint32_t(length));
    out.insert(out.end(), path.c_str(), path.c_str() + length);
    uint8_t matrix[matrix4d::kBinarySize];
    pose.toBytes(matrix);
    out.insert(out.end(), matrix, matrix + sizeof matrix);
    putInt(out, uint32_t(showFilename));
    uint32_t bits;
    std::memcpy(&bits, &size, 4);
    putInt(out, bits);
    return out;
}

bool Workspace::IconRecord::decode(const uint8_t* bytes, int count) {
    const char* refusal = nullptr;
    int32_t length = 0;
    matrix4d m;
    if (!bytes || count < 4) {
        refusal = "it is shorter than its path length";
    } else {
        length = int32_t(getInt(bytes));
        if (length <= 0)
            refusal = "its path length is not positive";
        else if (length > count - 4 - matrix4d::kBinarySize)
            refusal = "its path and matrix run past its end";
        else if (length > kMaxPathBytes)
            refusal = "its path is longer than any the shell gives";
        else if (std::memchr(bytes + 4, 0, size_t(length)))
            refusal = "its path holds a zero byte";
    }
    String stored;
    if (!refusal) {
        stored = String(reinterpret_cast<const char*>(bytes) + 4, length);
        // A path of an earlier version, in the ANSI code page.
        if (!Utf8::isValid(stored)) stored = CodePagePlatform::ansiToUtf8(stored.c_str(), length);
        if (pathLength(stored) > kMaxPathLength)
            refusal = "its path is longer than any the shell gives";
    }
    if (!refusal) {
        m.fromBytes(bytes + 4 + length);
        refusal = validatePose(m);
    }
    if (refusal) {
        Log::info("IconRecord: record of %i bytes refused: %s", count, refusal);
        return false;
    }

    path = Shell::normalisePath(stored);
    pose = m;
    int at = 4 + length + matrix4d::kBinarySize;
    showFilename = 1;
    size = kDefaultSize;
    if (count - at >= 4) {
        showFilename = getInt(bytes + at) != 0 ? 1 : 0;
        at += 4;
    }
    if (count - at >= 4) {
        const float stored = getFloat(bytes + at);
        if (!std::isfinite(stored)) {
            Log::info("IconRecord: size of %s is not a number, %.2f used", path.c_str(),
                      double(kDefaultSize));
        } else if (stored < kMinSize || stored > kMaxSize) {
            size = stored < kMinSize ? kMinSize : kMaxSize;
            Log::info("IconRecord: size %g of %s clamped to %.2f", double(stored), path.c_str(),
                      double(size));
        } else {
            size = stored;
        }
    }
    return true;
}

bool Workspace::IconRecord::read(int number, Registry::Key key) {
    uint8_t bytes[kMaxBytes];
    const int32_t count = Registry::readRecord(valueName(number).c_str(), bytes, kMaxBytes, key);
    // A count of zero or less ends here, without the refusal line decode would log.
    return count > 0 && decode(bytes, count);
}

// IconPositions::save moves on to the next number only after true, so a refused icon leaves its
// number to the next one.
bool Workspace::IconRecord::write(int number, Registry::Key key) const {
    const std::vector<uint8_t> bytes = encode();
    if (bytes.empty()) {
        // Special items without a display name have nothing to store; only a path too long for
        // a record is worth a line.
        if (path.isEmpty()) return false;
        Log::info("IconRecord: no record for a path of %i bytes", path.getLength());
        return false;
    }
    Registry::writeBinary(valueName(number).c_str(), bytes.data(), int32_t(bytes.size()), key);
    return true;
}
