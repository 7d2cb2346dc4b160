// The engine's 4 x 4 float matrix in Direct3D's conventions: row-major storage, points are rows
// (x, y, z, 1) multiplied from the left, so rows 0 to 2 hold the rotated axes and row 3 the
// translation; rotations are left-handed and take degrees. The storage is exactly 16 floats and
// matches D3DMATRIX, and the 64-byte binary form is kept in the icon records.
#pragma once

#include "base/vec3d.h"

#include <cstdint>

class Plane;
class FileInterface;

class matrix4d {
public:
    float m[4][4];

    static constexpr int kBinarySize = 64;

    matrix4d();  // identity
    matrix4d(const matrix4d& other) = default;
    matrix4d& operator=(const matrix4d& other) = default;
    // The axes become rows 0 to 2 (fourth column 0), the position row 3 (fourth column 1).
    matrix4d(const vec3d& axisX, const vec3d& axisY, const vec3d& axisZ, const vec3d& position);

    void setIdentity();
    void set(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
             float m13, float m20, float m21, float m22, float m23, float m30, float m31,
             float m32, float m33);

    // this x other, as a new matrix.
    matrix4d operator*(const matrix4d& other) const;
    matrix4d& operator*=(const matrix4d& other);

    // Rows 0, 1, 2 (first three elements) times s.x, s.y, s.z; or the upper 3 x 3 times f.
    void scale(const vec3d& s);
    void scale(float f);

    // Single rotations reset the whole matrix; setRotation keeps row 3 (the translation) and
    // equals RotationY(aroundY) x RotationX(aroundX) x RotationZ(aroundZ).
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    void setRotationZ(float degrees);
    void setRotation(float aroundY, float aroundX, float aroundZ);

    // Left-handed perspective; the aspect factor multiplies the cotangent of half the field.
    void setPerspective(float fieldOfViewDegrees, float aspect, float nearZ, float farZ);
    // Reflection through the plane n . p + d = 0 (note the sign: a Plane holds n . point).
    void setReflection(const Plane& plane);
    // Row 3 = -(eye . column i of the upper 3 x 3); the rest stays.
    void setViewTranslation(const vec3d& eye);
    // Inverse of a rotation plus translation whose fourth column is (0, 0, 0, 1).
    void setRigidInverse(const matrix4d& other);
    // Inverse of an affine matrix; leaves this unchanged when other's upper 3 x 3 is singular.
    void setInverse(const matrix4d& other);
    void setTranspose(const matrix4d& other);
    // Every element a x (1 - t) + b x t.
    void setLerp(const matrix4d& a, const matrix4d& b, float t);

    // The pose of a rigid body: basis is the body's 3 x 3 rotation as stored row after row
    // (basis[row][column]) by a physics library in the column-vector convention, whose rotated
    // axes are therefore its columns. Row i of this matrix takes column i of basis (fourth
    // element 0); row 3 takes the position (fourth element 1).
    void fromPhysics(const float basis[3][3], const vec3d& position);

    // The binary form: the 16 floats in storage order, IEEE single precision, little-endian.
    void toBytes(uint8_t out[kBinarySize]) const;
    void fromBytes(const uint8_t in[kBinarySize]);
    // The binary form in one write / one read; the byte count is returned. A short read (a
    // damaged record) leaves the matrix as it was.
    int write(FileInterface& file) const;
    int read(FileInterface& file);
};

static_assert(sizeof(matrix4d) == 64, "matrix4d must be laid out as 16 floats");
