// 4 x 4 float matrix: products, rotations, projections and inverses.
#include "base/matrix4d.h"

#include "base/FileInterface.h"
#include "base/Math.h"
#include "base/Plane.h"

#include <cstring>

namespace {

// Radians per degree, pi / 180: 90 degrees becomes about 1.5708.
const float kDegree = 0.017453292f;

}  // namespace

matrix4d::matrix4d() { setIdentity(); }

matrix4d::matrix4d(const vec3d& ax, const vec3d& ay, const vec3d& az, const vec3d& p) {
    set(ax.x, ax.y, ax.z, 0.0f, ay.x, ay.y, ay.z, 0.0f, az.x, az.y, az.z, 0.0f, p.x, p.y, p.z,
        1.0f);
}

void matrix4d::setIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void matrix4d::set(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                   float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                   float m32, float m33) {
    m[0][0] = m00; m[0][1] = m01; m[0][2] = m02; m[0][3] = m03;
    m[1][0] = m10; m[1][1] = m11; m[1][2] = m12; m[1][3] = m13;
    m[2][0] = m20; m[2][1] = m21; m[2][2] = m22; m[2][3] = m23;
    m[3][0] = m30; m[3][1] = m31; m[3][2] = m32; m[3][3] = m33;
}

matrix4d matrix4d::operator*(const matrix4d& o) const {
    matrix4d out(*this);
    out *= o;
    return out;
}

// Points are multiplied from the left, so in a * b the transform a acts first and b second.
matrix4d& matrix4d::operator*=(const matrix4d& other) {
    const matrix4d o(other);  // other may be this matrix
    for (int r = 0; r < 4; ++r) {
        // Each new element needs all four old ones, so the row is saved before it is overwritten.
        float row[4] = {m[r][0], m[r][1], m[r][2], m[r][3]};
        for (int c = 0; c < 4; ++c) {
            m[r][c] = row[0] * o.m[0][c] + row[1] * o.m[1][c] + row[2] * o.m[2][c] +
                      row[3] * o.m[3][c];
        }
    }
    return *this;
}

// Multiplying rows equals a scaling applied before this matrix's own rotation; the translation in
// row 3 stays as it is.
void matrix4d::scale(const vec3d& s) {
    const float f[3] = {s.x, s.y, s.z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] *= f[r];
}

void matrix4d::scale(float f) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] *= f;
}

// Turns +y towards +z: at 90 degrees row 1 becomes (0, 0, 1).
void matrix4d::setRotationX(float degrees) {
    float c = Math::fcos(degrees * kDegree), s = Math::fsin(degrees * kDegree);
    set(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
}

void matrix4d::setRotationY(float degrees) {
    float c = Math::fcos(degrees * kDegree), s = Math::fsin(degrees * kDegree);
    set(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
}

void matrix4d::setRotationZ(float degrees) {
    float c = Math::fcos(degrees * kDegree), s = Math::fsin(degrees * kDegree);
    set(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The three single rotations multiplied out: a point turns around y first, then x, then z. With a
// = 90 and the others 0, row 0 is (0, 0, -1) and row 2 is (1, 0, 0).
void matrix4d::setRotation(float a, float b, float c) {
    float ca = Math::fcos(a * kDegree), sa = Math::fsin(a * kDegree);
    float cb = Math::fcos(b * kDegree), sb = Math::fsin(b * kDegree);
    float cc = Math::fcos(c * kDegree), sc = Math::fsin(c * kDegree);
    m[0][0] = ca * cc - sc * sb * sa;
    m[0][1] = ca * sc + cc * sb * sa;
    m[0][2] = -sa * cb;
    m[1][0] = -cb * sc;
    m[1][1] = cc * cb;
    m[1][2] = sb;
    m[2][0] = cc * sa + sc * sb * ca;
    m[2][1] = sc * sa - cc * sb * ca;
    m[2][2] = ca * cb;
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
    m[3][3] = 1.0f;
}

// The 1 in row 2 copies view z into w for the later division. Depth then runs from 0 to 1: with
// nearZ = 1 and farZ = 101, q is 1.01, so z = 1 gives 0 and z = 101 gives 101 / 101 = 1. The two
// distances must differ.
void matrix4d::setPerspective(float fov, float aspect, float nearZ, float farZ) {
    float h = fov * 0.008726646f;
    float k = Math::fcos(h) / Math::fsin(h);
    float q = farZ / (farZ - nearZ);
    set(aspect * k, 0, 0, 0, 0, k, 0, 0, 0, 0, q, 1, 0, 0, -nearZ * q, 0);
}

// Needs a unit normal, since nothing divides by its squared length. Normal (0, 1, 0) with d = -3
// is the plane y = 3: m[1][1] is -1 and m[3][1] is 6, so y = 5 maps to 1.
void matrix4d::setReflection(const Plane& plane) {
    const float n[3] = {plane.normal.x, plane.normal.y, plane.normal.z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[r][c] = (r == c ? 1.0f : 0.0f) - 2.0f * n[c] * n[r];
        m[r][3] = 0.0f;
    }
    for (int c = 0; c < 3; ++c) m[3][c] = -2.0f * n[c] * plane.d;
    m[3][3] = 1.0f;
}

// Moves eye to the origin. The upper 3 x 3 is read here, so it must be final before the call.
void matrix4d::setViewTranslation(const vec3d& eye) {
    float t[3];
    for (int c = 0; c < 3; ++c) t[c] = -(eye.x * m[0][c] + eye.y * m[1][c] + eye.z * m[2][c]);
    m[3][0] = t[0];
    m[3][1] = t[1];
    m[3][2] = t[2];
}

// The transpose undoes a rotation only while the axes are perpendicular and of unit length; a
// scaled matrix needs setInverse.
void matrix4d::setRigidInverse(const matrix4d& other) {
    const matrix4d o(other);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = o.m[c][r];
    setViewTranslation(vec3d(o.m[3][0], o.m[3][1], o.m[3][2]));
}

// Divides the cofactors of the upper 3 x 3 by its determinant. For a diagonal of 2, 4, 5 the
// determinant is 40 and m[0][0] is 20 / 40 = 0.5.
void matrix4d::setInverse(const matrix4d& other) {
    const matrix4d o(other);
    const float (*a)[4] = o.m;
    float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    float c01 = a[1][0] * a[2][2] - a[1][2] * a[2][0];
    float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    float det = a[0][0] * c00 - a[0][1] * c01 + a[0][2] * c02;
    if (det == 0.0f) return;
    float f = 1.0f / det;
    m[0][0] = c00 * f;
    m[0][1] = -(a[0][1] * a[2][2] - a[0][2] * a[2][1]) * f;
    m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * f;
    m[1][0] = -c01 * f;
    m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * f;
    m[1][2] = -(a[0][0] * a[1][2] - a[0][2] * a[1][0]) * f;
    m[2][0] = c02 * f;
    m[2][1] = -(a[0][0] * a[2][1] - a[0][1] * a[2][0]) * f;
    m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * f;
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
    m[3][3] = 1.0f;
    // Must come last: it multiplies the old translation by the inverse just written.
    setViewTranslation(vec3d(a[3][0], a[3][1], a[3][2]));
}

void matrix4d::setTranspose(const matrix4d& other) {
    const matrix4d o(other);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = o.m[c][r];
}

// Each element reads only its own position, so a or b may be this matrix. Blended rotations lose
// length: halfway between 0 and 90 degrees around z, row 0 is (0.5, 0.5, 0).
void matrix4d::setLerp(const matrix4d& a, const matrix4d& b, float t) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = a.m[r][c] * (1.0f - t) + b.m[r][c] * t;
}

void matrix4d::fromPhysics(const float basis[3][3], const vec3d& p) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[r][c] = basis[c][r];
        m[r][3] = 0.0f;
    }
    m[3][0] = p.x;
    m[3][1] = p.y;
    m[3][2] = p.z;
    m[3][3] = 1.0f;
}

// Element i is m[i / 4][i % 4]: indexing past the first row through &m[0][0] would leave that
// row's bounds (the optimiser reports it as an overflow).
void matrix4d::toBytes(uint8_t out[kBinarySize]) const {
    for (int i = 0; i < 16; ++i) {
        uint32_t bits;
        // Copying the bits avoids an aliasing violation, and the shifts fix the byte order on any
        // host: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
        std::memcpy(&bits, &m[i / 4][i % 4], sizeof bits);
        for (int k = 0; k < 4; ++k) out[i * 4 + k] = static_cast<uint8_t>(bits >> (8 * k));
    }
}

void matrix4d::fromBytes(const uint8_t in[kBinarySize]) {
    for (int i = 0; i < 16; ++i) {
        uint32_t bits = 0;
        // The cast comes before the shift because a byte of 0x80 or more, promoted to int, would
        // overflow at 24 bits.
        for (int k = 0; k < 4; ++k) bits |= static_cast<uint32_t>(in[i * 4 + k]) << (8 * k);
        std::memcpy(&m[i / 4][i % 4], &bits, sizeof bits);
    }
}

int matrix4d::write(FileInterface& file) const {
    uint8_t bytes[kBinarySize];
    toBytes(bytes);
    return file.write(bytes, kBinarySize);
}

int matrix4d::read(FileInterface& file) {
    uint8_t bytes[kBinarySize];
    int n = file.read(bytes, kBinarySize);
    if (n == kBinarySize) fromBytes(bytes);
    return n;
}
