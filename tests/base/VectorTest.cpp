/*
 * Checks the vector types against results worked out by hand: the edge and distance functions of
 * the 2D vector, arithmetic, normalising, transforming and projecting of the 3D vector, and
 * storage in the integer vectors. The projection cases build their matrix with setPerspective, and
 * the screen point case adds an inverted camera matrix to go the other way, from pixel to
 * direction. The tests share only the comparison helper; each makes its own vectors and matrices,
 * so their order does not matter.
 */
#include "base/intvec2d.h"
#include "base/intvec3d.h"
#include "base/matrix4d.h"
#include "base/vec2d.h"
#include "base/vec3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The tolerance is absolute and applies to each component by itself; 0 demands equal values.
void expectNear(const vec3d& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace

TEST(Vec2dTest, SideOfAnEdge) {
    const vec2d a(0, 0), b(2, 0);
    struct Case { vec2d p; int side; } cases[] = {
        {vec2d(1, 1), 1},    // "right" of a -> b with y growing downwards
        {vec2d(1, -1), 0},
        {vec2d(1, 0), 2},    // on the line
        {vec2d(5, 0), 2},    // on the line beyond b
    };
    for (const Case& c : cases) EXPECT_EQ(c.p.side(a, b), c.side) << c.p.x << "," << c.p.y;
    // With p - a = (1, 1) and b - a = (2, 0) the product is 1 * 0 - 1 * 2 = -2, so a negative
    // value goes with side 1.
    EXPECT_FLOAT_EQ(vec2d(1, 1).cross(a, b), -2.0f);
}

TEST(Vec2dTest, Distances) {
    vec2d a(1, 1), b(4, 5);
    EXPECT_EQ(a.distanceSquared(b), 25.0f);
    // The tolerance is relative to the length, one part in 32768, which leaves room for an
    // approximate root.
    EXPECT_NEAR(a.distance(b), 5.0f, 5.0f / 32768);
    a.clear();
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_EQ(a.y, 0.0f);
}

TEST(Vec3dTest, ArithmeticAndProducts) {
    vec3d a(1, 2, 3), b(4, 5, 6);
    expectNear(a + b, 5, 7, 9);
    expectNear(a - b, -3, -3, -3);
    expectNear(-a, -1, -2, -3);
    expectNear(a * 2.0f, 2, 4, 6);
    EXPECT_EQ(a.dot(b), 32.0f);
    expectNear(a.cross(b), -3, 6, -3);
    expectNear(vec3d(1, 0, 0).cross(vec3d(0, 1, 0)), 0, 0, 1);
    vec3d c = a;
    c += b;
    c *= 0.5f;
    expectNear(c, 2.5f, 3.5f, 4.5f);
    c.maximize(vec3d(3, 0, 10));
    expectNear(c, 3, 3.5f, 10);
    c.minimize(vec3d(0, 1, 20));
    expectNear(c, 0, 1, 10);
    c.set(7);
    expectNear(c, 7, 7, 7);
}

TEST(Vec3dTest, NormalizeLeavesZeroAndScalesOthers) {
    vec3d zero;
    zero.normalize();
    // Tolerance 0 also catches a division by the zero length, since a NaN component fails the
    // comparison.
    expectNear(zero, 0, 0, 0, 0);
    vec3d v(3, 0, 4);
    v.normalize();
    expectNear(v, 0.6f, 0.0f, 0.8f, 1e-4f);
    EXPECT_NEAR(vec3d(3, 0, 4).length(), 5.0f, 5.0f / 32768);
}

TEST(Vec3dTest, SetRandomStaysInTheCube) {
    std::srand(7);
    for (int i = 0; i < 1000; ++i) {
        vec3d v;
        v.setRandom();
        ASSERT_TRUE(std::fabs(v.x) <= 1 && std::fabs(v.y) <= 1 && std::fabs(v.z) <= 1);
    }
}

TEST(Vec3dTest, TransformUsesRowVectorsWithoutDivision) {
    matrix4d m;
    m.set(0, 1, 0, 2, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 5);
    // The vector multiplies from the left, so the last row is the translation: x = 2 * -1 + 10 =
    // 8, y = 1 + 20 = 21, z = 3 + 30 = 33. The fourth column gives w = 1 * 2 + 5 = 7, which must
    // not divide the result.
    expectNear(vec3d(1, 2, 3).transform(m), 8, 21, 33);
}

TEST(Vec3dTest, ProjectGivesScreenFractions) {
    matrix4d p;
    p.setPerspective(90.0f, 1.0f, 0.5f, 100.0f);
    vec3d centre = vec3d(0, 0, 0.5f).project(p);
    // The third component is one over the depth: 1 / 0.5 = 2 here and 1 / 10 = 0.1 for the corner.
    expectNear(centre, 0.5f, 0.5f, 2.0f);
    // The top right corner of the view at depth 10 lies at (1, 0): y grows downwards.
    vec3d corner = vec3d(10, 10, 10).project(p);
    expectNear(corner, 1.0f, 0.0f, 0.1f);
    EXPECT_LT(vec3d(0, 0, -3).project(p).z, 0.0f);  // behind the camera
}

TEST(Vec3dTest, ProjectOfAPointInTheCameraPlaneIsOffScreenAndBehind) {
    matrix4d p;
    p.setPerspective(60.0f, 1.0f, 0.5f, 100.0f);
    vec3d s = vec3d(3, 4, 0).project(p);  // w = 0
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z));
    EXPECT_EQ(s.z, 0.0f);
    EXPECT_LT(s.x, 0.0f);
    EXPECT_LT(s.y, 0.0f);
}

TEST(Vec3dTest, FromScreenPointTurnsAPixelIntoAWorldDirection) {
    matrix4d projection;
    projection.setPerspective(90.0f, 1.0f, 0.5f, 100.0f);
    matrix4d camera;  // looks along world +x: its z axis is (1, 0, 0)
    camera.setRotationY(90.0f);
    camera.m[3][0] = 5.0f;  // the position plays no part in a direction
    matrix4d view;
    view.setInverse(camera);

    vec3d d;
    d.fromScreenPoint(400, 300, 800, 600, projection, view);
    expectNear(d, 1, 0, 0, 1e-4f);
    d.fromScreenPoint(0, 0, 800, 600, projection, view);  // top left: camera (-1, 1, 1)
    const float k = 1.0f / std::sqrt(3.0f);
    // The camera's x axis is world (0, 0, -1), so camera (-1, 1, 1) becomes world (1, 1, 1), then
    // unit length.
    expectNear(d, k, k, k, 1e-4f);
}

TEST(IntVecTest, ConstructAndSet) {
    intvec2d a;
    EXPECT_EQ(a.x, 0);
    a.set(3, -4);
    EXPECT_EQ(a.y, -4);
    intvec3d c(1, 2, intvec3d::kAbsent);
    EXPECT_EQ(c.z, 0x7FFFFFFF);
    c.set(4, 5, 6);
    EXPECT_EQ(c.x + c.y + c.z, 15);
}
