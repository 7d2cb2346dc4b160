/*
 * Checks the 4x4 matrix against results worked out by hand, plain reference loops and its own
 * inverse operations. Points are row vectors: the translation sits in row 3, and in a product the
 * left matrix acts first. Random matrices come from generators with fixed seeds, so a failure can
 * be repeated. Byte comparisons are used where a value must stay untouched or survive storage
 * exactly, tolerances where arithmetic rounds.
 */
#include "base/FileArray.h"
#include "base/Plane.h"
#include "base/matrix4d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

::testing::AssertionResult matricesNear(const matrix4d& a, const matrix4d& b, float tolerance,
                                        int rows = 4) {
    // Passing 3 for the rows leaves out the translation row. The first element that differs too
    // much ends the comparison and is named in the message.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tolerance)
                return ::testing::AssertionFailure()
                       << "element " << r << c << ": " << a.m[r][c] << " vs " << b.m[r][c];
    return ::testing::AssertionSuccess();
}

// Builds a matrix that can always be inverted: each scale is at least 0.2 and the shear has ones
// on its diagonal, so the determinant is the product of the scales, at least 0.008. The
// translation is written last so that the product with the shear does not alter it.
matrix4d randomAffine(std::mt19937& rng) {
    std::uniform_real_distribution<float> angle(-180.0f, 180.0f), size(0.2f, 3.0f),
        shift(-50.0f, 50.0f), any(-1.0f, 1.0f);
    matrix4d r;
    r.setRotation(angle(rng), angle(rng), angle(rng));
    r.scale(vec3d(size(rng), size(rng), size(rng)));
    matrix4d shear;
    shear.m[1][0] = any(rng);
    shear.m[2][1] = any(rng);
    matrix4d out = r * shear;
    out.m[3][0] = shift(rng);
    out.m[3][1] = shift(rng);
    out.m[3][2] = shift(rng);
    return out;
}

}  // namespace

TEST(Matrix4dTest, SingleRotationsTurnLeftHanded) {
    struct Case { int axis; vec3d in, out; } cases[] = {
        {1, vec3d(1, 0, 0), vec3d(0, 0, -1)},
        {0, vec3d(0, 1, 0), vec3d(0, 0, 1)},
        {2, vec3d(1, 0, 0), vec3d(0, 1, 0)},
    };
    for (const Case& c : cases) {
        matrix4d m;
        // Every expected coordinate is between -1 and 1, so a translation of 9 left in place would
        // show at once.
        m.m[3][0] = 9.0f;  // single rotations reset the translation too
        if (c.axis == 0) m.setRotationX(90.0f);
        if (c.axis == 1) m.setRotationY(90.0f);
        if (c.axis == 2) m.setRotationZ(90.0f);
        vec3d p = c.in.transform(m);
        EXPECT_NEAR(p.x, c.out.x, 1e-6f) << c.axis;
        EXPECT_NEAR(p.y, c.out.y, 1e-6f) << c.axis;
        EXPECT_NEAR(p.z, c.out.z, 1e-6f) << c.axis;
    }
}

// The arguments come in the order Y, X, Z, and the turns apply in that order too. Only three rows
// are compared, because setRotation keeps the translation of its target while the product of
// single rotations has none.
TEST(Matrix4dTest, SetRotationEqualsTheProductOfTheSingleRotations) {
    const float angles[][3] = {{30, 0, 0}, {0, 45, 0}, {0, 0, -60}, {10, 20, 30},
                               {-135, 75, 200}, {90, 90, 90}, {359, -1, 123}};
    for (const auto& a : angles) {
        matrix4d ry, rx, rz, combined;
        ry.setRotationY(a[0]);
        rx.setRotationX(a[1]);
        rz.setRotationZ(a[2]);
        combined.m[3][0] = 1.0f;
        combined.m[3][1] = 2.0f;
        combined.m[3][2] = 3.0f;
        combined.setRotation(a[0], a[1], a[2]);
        EXPECT_TRUE(matricesNear(combined, ry * rx * rz, 1e-6f, 3)) << a[0] << " " << a[1];
        EXPECT_EQ(combined.m[3][0], 1.0f);  // the translation stays
        EXPECT_EQ(combined.m[3][2], 3.0f);
        EXPECT_EQ(combined.m[3][3], 1.0f);
    }
}

TEST(Matrix4dTest, ProductsAreValuesThatChain) {
    // The textbook triple loop serves as the independent result; it fills a separate matrix, so no
    // input is changed while it is read.
    auto reference = [](const matrix4d& x, const matrix4d& y) {
        matrix4d out;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                out.m[r][c] = 0.0f;
                for (int k = 0; k < 4; ++k) out.m[r][c] += x.m[r][k] * y.m[k][c];
            }
        return out;
    };
    std::mt19937 rng(3);
    matrix4d a = randomAffine(rng), b = randomAffine(rng), c = randomAffine(rng);
    // A const reference keeps a returned value alive to the end of the scope. If the operator
    // returned a reference to one shared buffer, computing ca would overwrite ab and the next
    // check would fail.
    const matrix4d& ab = a * b;  // two products alive at once must not share storage
    const matrix4d& ca = c * a;
    EXPECT_TRUE(matricesNear(ab, reference(a, b), 1e-4f));
    EXPECT_TRUE(matricesNear(ca, reference(c, a), 1e-4f));
    EXPECT_TRUE(matricesNear(a * b * c, reference(reference(a, b), c), 1e-3f));
    matrix4d self = a;
    // Here source and target are the same object, so writing elements before all of them are read
    // would spoil the result.
    self *= self;
    EXPECT_TRUE(matricesNear(self, reference(a, a), 1e-4f));
    matrix4d inPlace = a;
    inPlace *= b;
    // The tolerance of zero demands that the in-place product gives the same values as the
    // operator.
    EXPECT_TRUE(matricesNear(inPlace, ab, 0.0f));
    // The product is this x other: a point goes through this first.
    vec3d p(1, 2, 3);
    vec3d viaProduct = p.transform(ab), stepwise = p.transform(a).transform(b);
    EXPECT_NEAR(viaProduct.x, stepwise.x, 1e-3f);
    EXPECT_NEAR(viaProduct.z, stepwise.z, 1e-3f);
}

TEST(Matrix4dTest, InverseOfRandomAffineMatricesGivesTheIdentity) {
    std::mt19937 rng(11);
    const matrix4d identity;
    for (int i = 0; i < 200; ++i) {
        matrix4d m = randomAffine(rng), inverse;
        inverse.setInverse(m);
        // Both orders are checked, so a result that works only from one side does not pass.
        ASSERT_TRUE(matricesNear(inverse * m, identity, 1e-4f)) << i;
        ASSERT_TRUE(matricesNear(m * inverse, identity, 1e-4f)) << i;
    }
}

TEST(Matrix4dTest, InverseOfASingularMatrixLeavesTheTargetUnchanged) {
    matrix4d zeroRow;
    // A zero row in the upper 3x3 part makes the determinant zero whatever the other rows hold.
    zeroRow.m[1][0] = zeroRow.m[1][1] = zeroRow.m[1][2] = 0.0f;
    matrix4d dependent;  // row 2 = row 0 + row 1
    dependent.set(1, 2, 3, 0, 4, 5, 6, 0, 5, 7, 9, 0, 1, 1, 1, 1);
    for (const matrix4d& singular : {zeroRow, dependent}) {
        matrix4d target;
        // The target starts with a rotation and a translation, so a reset to the identity would be
        // noticed as well as a half-written inverse.
        target.setRotation(10, 20, 30);
        target.m[3][1] = 4.0f;
        const matrix4d before = target;
        target.setInverse(singular);
        EXPECT_EQ(std::memcmp(&target, &before, sizeof target), 0);
    }
}

// For a rotation plus translation the short inverse must agree with the general one. It is not
// tried on scaled or sheared matrices, where transposing the rotation part would not invert it.
TEST(Matrix4dTest, RigidInverseAndViewTranslation) {
    matrix4d pose;
    pose.setRotation(35, -20, 80);
    pose.m[3][0] = 4;
    pose.m[3][1] = -2;
    pose.m[3][2] = 7;
    matrix4d rigid, general;
    rigid.setRigidInverse(pose);
    general.setInverse(pose);
    EXPECT_TRUE(matricesNear(rigid, general, 1e-5f));
    // The eye goes to the origin of the view.
    vec3d eye = vec3d(4, -2, 7).transform(rigid);
    EXPECT_NEAR(eye.x, 0, 1e-5f);
    EXPECT_NEAR(eye.y, 0, 1e-5f);
    EXPECT_NEAR(eye.z, 0, 1e-5f);
    // The inverse of the inverse is the pose again. Since source and target are one object, the
    // old translation must be read before it is replaced.
    rigid.setRigidInverse(rigid);  // in place
    EXPECT_TRUE(matricesNear(rigid, pose, 1e-5f));
}

TEST(Matrix4dTest, PerspectiveMapsNearAndFarToDepthZeroAndOne) {
    matrix4d p;
    p.setPerspective(60.0f, 0.75f, 0.5f, 200.0f);
    const float k = 1.7320508f;  // cot 30
    EXPECT_NEAR(p.m[0][0], 0.75f * k, 1e-5f);
    EXPECT_NEAR(p.m[1][1], k, 1e-5f);
    // This element copies the view depth into w, which is why the test can divide by the depth of
    // each point below.
    EXPECT_EQ(p.m[2][3], 1.0f);
    EXPECT_EQ(p.m[3][3], 0.0f);
    // transform leaves out the division by w. Depth before it is (z - 0.5) * 200 / 199.5, which
    // gives 0 at the near plane and 200 at the far plane, and 200 / 200 is 1.
    vec3d nearPoint = vec3d(0, 0, 0.5f).transform(p), farPoint = vec3d(0, 0, 200).transform(p);
    EXPECT_NEAR(nearPoint.z / 0.5f, 0.0f, 1e-6f);
    EXPECT_NEAR(farPoint.z / 200.0f, 1.0f, 1e-6f);
}

TEST(Matrix4dTest, ReflectionThroughAPlane) {
    // The constructor takes a normal and a point on the plane, and d becomes their dot product.
    Plane floor(vec3d(0, 1, 0), vec3d(0, 2, 0));  // holds d = 2
    Plane mirror = floor;
    mirror.d = -floor.d;  // the reflection takes n . p + d = 0
    matrix4d r;
    r.setReflection(mirror);
    // The point lies 3 above the plane y = 2, so it lands 3 below it: 5 - 2 * 3 = -1.
    vec3d p = vec3d(1, 5, 3).transform(r);
    EXPECT_NEAR(p.x, 1, 1e-6f);
    EXPECT_NEAR(p.y, -1, 1e-6f);
    EXPECT_NEAR(p.z, 3, 1e-6f);
}

TEST(Matrix4dTest, ScaleTransposeLerpAndAxes) {
    // The four vectors become the rows, and the last column is filled with 0, 0, 0, 1.
    matrix4d m(vec3d(1, 2, 3), vec3d(4, 5, 6), vec3d(7, 8, 9), vec3d(10, 11, 12));
    EXPECT_EQ(m.m[1][2], 6.0f);
    EXPECT_EQ(m.m[2][3], 0.0f);
    EXPECT_EQ(m.m[3][1], 11.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    matrix4d s = m;
    // Each of the first three rows is multiplied by one component: 3 * 2 = 6, 4 * 3 = 12 and 8 * 4
    // = 32. The translation stays at 10.
    s.scale(vec3d(2, 3, 4));
    EXPECT_EQ(s.m[0][2], 6.0f);
    EXPECT_EQ(s.m[1][0], 12.0f);
    EXPECT_EQ(s.m[2][1], 32.0f);
    EXPECT_EQ(s.m[3][0], 10.0f);
    s.scale(0.5f);
    EXPECT_EQ(s.m[2][1], 16.0f);
    EXPECT_EQ(s.m[3][3], 1.0f);

    matrix4d t;
    t.setTranspose(m);
    EXPECT_EQ(t.m[1][3], 11.0f);
    // Transposing in place has to swap pairs or work on a copy; doing it twice must restore the
    // start exactly.
    t.setTranspose(t);
    EXPECT_TRUE(matricesNear(t, m, 0.0f));

    matrix4d halfway, zero;
    zero.set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // A factor of 0 would give the first matrix and 1 the second, so a quarter of 12 is 3.
    halfway.setLerp(zero, m, 0.25f);
    EXPECT_FLOAT_EQ(halfway.m[3][2], 3.0f);
}

TEST(Matrix4dTest, FromPhysicsTakesTheBasisColumnsAsRows) {
    // Column-vector convention: basis x p turns p; this basis turns +x into +y (90 degrees
    // about z), so its first column is (0, 1, 0).
    const float basis[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    matrix4d m;
    m.fromPhysics(basis, vec3d(5, 6, 7));
    EXPECT_EQ(m.m[0][0], 0.0f);
    EXPECT_EQ(m.m[0][1], 1.0f);
    // The sign tells the two layouts apart: copying the basis without swapping rows and columns
    // would put -1 at [0][1] and 1 here.
    EXPECT_EQ(m.m[1][0], -1.0f);
    EXPECT_EQ(m.m[0][3], 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);

    // For any basis, the row-vector transform gives basis x p + position.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    // Random elements make an unsymmetric matrix that is no pure rotation, so a swapped index
    // cannot pass by symmetry.
    float b[3][3];
    for (auto& row : b)
        for (float& e : row) e = any(rng);
    m.fromPhysics(b, vec3d(1, 2, 3));
    const float p[3] = {0.3f, -2.0f, 1.5f};
    vec3d q = vec3d(p[0], p[1], p[2]).transform(m);
    const float expected[3] = {b[0][0] * p[0] + b[0][1] * p[1] + b[0][2] * p[2] + 1,
                               b[1][0] * p[0] + b[1][1] * p[1] + b[1][2] * p[2] + 2,
                               b[2][0] * p[0] + b[2][1] * p[1] + b[2][2] * p[2] + 3};
    EXPECT_NEAR(q.x, expected[0], 1e-5f);
    EXPECT_NEAR(q.y, expected[1], 1e-5f);
    EXPECT_NEAR(q.z, expected[2], 1e-5f);
}

TEST(Matrix4dTest, BinaryFormIsSixteenLittleEndianFloats) {
    uint8_t bytes[matrix4d::kBinarySize];
    matrix4d identity;
    identity.toBytes(bytes);
    uint8_t expected[64] = {};
    // Diagonal element i is number 5 * i of the sixteen and starts at byte 20 * i. The float 1 is
    // 0x3F800000, so with the low byte first only bytes 2 and 3 are not zero.
    for (int i = 0; i < 4; ++i) {
        expected[i * 20 + 2] = 0x80;
        expected[i * 20 + 3] = 0x3F;
    }
    EXPECT_EQ(std::memcmp(bytes, expected, 64), 0);

    matrix4d m;
    m.m[3][0] = -2.5f;  // 0xC0200000 at offset 48
    m.toBytes(bytes);
    const uint8_t minusTwoAndHalf[4] = {0x00, 0x00, 0x20, 0xC0};
    EXPECT_EQ(std::memcmp(bytes + 48, minusTwoAndHalf, 4), 0);

    std::mt19937 rng(9);
    matrix4d original = randomAffine(rng), copy;
    original.toBytes(bytes);
    copy.fromBytes(bytes);
    // The values must return bit for bit, since a text form or a conversion on the way could round
    // them.
    EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0);
}

TEST(Matrix4dTest, FileFormRoundTripsAndIgnoresAShortRecord) {
    std::mt19937 rng(21);
    matrix4d original = randomAffine(rng);
    uint8_t buffer[64] = {};
    FileArray out(buffer, 64, false);
    EXPECT_EQ(original.write(out), 64);
    uint8_t expected[64];
    original.toBytes(expected);
    EXPECT_EQ(std::memcmp(buffer, expected, 64), 0);

    FileArray in(buffer, 64, false);
    matrix4d copy;
    EXPECT_EQ(copy.read(in), 64);
    EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0);

    // Only 40 of the 64 bytes are there. read reports the count it got, and the matrix keeps its
    // identity instead of taking ten new elements.
    FileArray damaged(buffer, 40, false);
    matrix4d untouched;
    EXPECT_EQ(untouched.read(damaged), 40);
    const matrix4d identity;
    EXPECT_EQ(std::memcmp(&untouched, &identity, sizeof untouched), 0);
}

// Values taken from the native build; the Windows build (SSE arithmetic) must agree.
TEST(Matrix4dTest, ReferenceValuesAgreeAcrossBuilds) {
    matrix4d m;
    m.setRotation(10, 20, 30);
    m.m[3][0] = 1;
    m.m[3][1] = -2;
    m.m[3][2] = 3;
    EXPECT_NEAR(m.m[0][0], 0.823172927f, 1e-6f);
    EXPECT_NEAR(m.m[1][2], 0.342020124f, 1e-6f);
    EXPECT_NEAR(m.m[2][1], -0.204874098f, 1e-6f);
    matrix4d p;
    p.setPerspective(45, 1.3333f, 0.5f, 500.0f);
    // The left factor acts first, so the point is moved by m before the perspective p is applied.
    vec3d s = vec3d(0.3f, -0.2f, 4.0f).project(m * p);
    EXPECT_NEAR(s.x, 1.13946724f, 1e-5f);
    EXPECT_NEAR(s.y, 1.01682866f, 1e-5f);
    EXPECT_NEAR(s.z, 0.151876211f, 1e-6f);
    matrix4d inverse;
    inverse.setInverse(m);
    EXPECT_NEAR(inverse.m[0][0], 0.823172987f, 1e-6f);
    EXPECT_NEAR(inverse.m[3][2], -3.50479388f, 1e-5f);
}
