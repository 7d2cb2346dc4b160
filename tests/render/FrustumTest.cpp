/*
 * Checks how a frustum is built from a matrix and then used to classify boxes, to move with a
 * transform and to cut planes into polygons. Normals point inwards, and a point p is on the inner
 * side of a plane when normal.dot(p) is at least d. The planes are stored as near, far, left, top,
 * right, bottom, and the clipping tests depend on that order for their corners. Most cases use the
 * frustum of the identity matrix, whose bounds can be checked by hand. The two camera tests set
 * the global back buffer size to 800 by 600 and put the old values back before they check
 * anything.
 */
#include "render/Frustum.h"

#include "base/BoundingBox.h"
#include "base/DynArray.h"
#include "base/OrientedBox.h"
#include "base/polygon3d.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "FakeBackend.h"

#include <gtest/gtest.h>

namespace {

// The identity matrix bounds x and y to [-1, 1] and z to [0, 1].
Frustum identityFrustum() {
    Frustum f;
    Frustum::fromMatrix(matrix4d(), f);
    return f;
}

// The tolerance applies to each component on its own. The camera tests pass a wider one because
// their values are larger and come through a projection.
void expectVec(const vec3d& v, float x, float y, float z, const char* what, float tol = 1e-5f) {
    EXPECT_NEAR(v.x, x, tol) << what;
    EXPECT_NEAR(v.y, y, tol) << what;
    EXPECT_NEAR(v.z, z, tol) << what;
}

}  // namespace

// The far row reads as -z >= -1, that is z <= 1. Each plane's point must be normal * d, the point
// of the plane nearest the origin, which is (0, 0, 1) for the far plane.
TEST(FrustumTest, PlanesOfTheIdentityMatrix) {
    const Frustum f = identityFrustum();
    ASSERT_EQ(f.count, 6);
    struct Row {
        float nx, ny, nz, d;
        const char* name;
    } rows[] = {{0, 0, 1, 0, "near"},  {0, 0, -1, -1, "far"},  {1, 0, 0, -1, "left"},
                {0, -1, 0, -1, "top"}, {-1, 0, 0, -1, "right"}, {0, 1, 0, -1, "bottom"}};
    for (int i = 0; i < 6; ++i) {
        expectVec(f.planes[i].normal, rows[i].nx, rows[i].ny, rows[i].nz, rows[i].name);
        EXPECT_FLOAT_EQ(f.planes[i].d, rows[i].d) << rows[i].name;
        const vec3d onPlane = f.planes[i].normal * f.planes[i].d;
        expectVec(f.planes[i].point, onPlane.x, onPlane.y, onPlane.z, rows[i].name);
    }
    // Slots beyond the six keep the default plane.
    expectVec(f.planes[6].normal, 0, 1, 0, "slot 6");
}

// A box is outside once it lies wholly behind one plane, and inside only when it is wholly in
// front of all six. At x = 5 the distance to the right plane is -5 + 1 = -4, well past the half
// size 0.1; at x = 1 it is 0, so the box straddles the plane. A box around the whole frustum
// straddles every plane and counts as intersecting.
TEST(FrustumTest, OrientedBoxTable) {
    const Frustum f = identityFrustum();
    struct Row {
        vec3d centre;
        float half;
        int expected;
        const char* what;
    } rows[] = {
        {vec3d(0, 0, 0.5f), 0.1f, Frustum::kInside, "well inside"},
        {vec3d(5, 0, 0.5f), 0.1f, Frustum::kOutside, "beside the right plane"},
        {vec3d(1, 0, 0.5f), 0.1f, Frustum::kIntersecting, "across the right plane"},
        {vec3d(0, 0, 0.0f), 0.1f, Frustum::kIntersecting, "centre on the near plane"},
        {vec3d(0, 0, -1.0f), 0.1f, Frustum::kOutside, "behind the near plane"},
        {vec3d(0, 0, 0.5f), 3.0f, Frustum::kIntersecting, "enclosing the frustum"},
    };
    for (const Row& r : rows) {
        OrientedBox box;
        box.centre = r.centre;
        for (float& h : box.halfSize) h = r.half;
        EXPECT_EQ(Frustum::testOrientedBox(box, f), r.expected) << r.what;
    }
    // A rotated box whose corner reaches over the plane while its faces' distance would not.
    OrientedBox diamond;
    // Turned by 45 degrees, the box reaches 0.2 * (0.707 + 0.707) = 0.283 along x, so its corner
    // is at 1.083, past the plane at 1. The reach must add up all axes; the half size alone would
    // give just 1.0.
    diamond.centre.set(0.8f, 0, 0.5f);
    diamond.axis[0].set(0.70710678f, 0.70710678f, 0);
    diamond.axis[1].set(-0.70710678f, 0.70710678f, 0);
    for (float& h : diamond.halfSize) h = 0.2f;
    EXPECT_EQ(Frustum::testOrientedBox(diamond, f), Frustum::kIntersecting);

    // With only two planes the answer must be outside, even for a box centred in the volume.
    // Whoever fills a frustum by hand must therefore set count as well as the planes.
    Frustum twoPlanes = f;
    twoPlanes.count = 2;
    OrientedBox inside;
    inside.centre.set(0, 0, 0.5f);
    EXPECT_EQ(Frustum::testOrientedBox(inside, twoPlanes), Frustum::kOutside);
}

// The touching row has its max x exactly on the right plane, at distance 0. That counts as
// intersecting, so inside needs every corner strictly in front of the planes.
TEST(FrustumTest, BoundingBoxTable) {
    const Frustum f = identityFrustum();
    struct Row {
        vec3d min, max;
        int expected;
        const char* what;
    } rows[] = {
        {vec3d(-0.5f, -0.5f, 0.2f), vec3d(0.5f, 0.5f, 0.8f), Frustum::kInside, "inside"},
        {vec3d(2, 2, 0.2f), vec3d(3, 3, 0.8f), Frustum::kOutside, "outside"},
        {vec3d(0.5f, -0.5f, 0.2f), vec3d(1.5f, 0.5f, 0.8f), Frustum::kIntersecting, "across"},
        {vec3d(0, 0, 0.2f), vec3d(1, 0.5f, 0.8f), Frustum::kIntersecting, "touching from inside"},
        {vec3d(-0.5f, -0.5f, -2), vec3d(0.5f, 0.5f, -1), Frustum::kOutside, "behind"},
    };
    for (const Row& r : rows) {
        BoundingBox box;
        box.min = r.min;
        box.max = r.max;
        EXPECT_EQ(Frustum::testBox(box, f), r.expected) << r.what;
    }
}

// The frustum is changed in place. For a pure shift the normals stay and d grows by
// normal.dot(shift): the left plane goes from -1 to -1 + 10 = 9, while the far normal has no x
// part and gains nothing.
TEST(FrustumTest, TransformMovesPlanesRigidly) {
    Frustum f = identityFrustum();
    matrix4d shift;
    shift.m[3][0] = 10.0f;  // x + 10
    Frustum::transform(f, shift);
    // The left plane x >= -1 becomes x >= 9; the far plane keeps its distance.
    expectVec(f.planes[2].normal, 1, 0, 0, "left normal");
    EXPECT_FLOAT_EQ(f.planes[2].d, 9.0f);
    EXPECT_FLOAT_EQ(f.planes[1].d, -1.0f);

    Frustum copy;
    Frustum::copyPlanes(f, copy);
    EXPECT_EQ(copy.count, 0);  // the count is the caller's
    EXPECT_FLOAT_EQ(copy.planes[2].d, 9.0f);
}

TEST(FrustumTest, ClipPolygonGivesTheCornersInTheCutPlane) {
    const Frustum f = identityFrustum();
    Plane cut;
    cut.normal.set(0, 0, 1);
    cut.d = 0.5f;
    cut.point.set(0, 0, 0.5f);
    DynArray<vec3d> points(8);
    // Starts at a value no clip can give, so a count that was never written would fail the check.
    int count = -1;
    Frustum::clipPolygon(cut, f, points, count);
    ASSERT_EQ(count, 4);
    // The near and far planes are parallel to this cut and add no corners. Each corner lies in the
    // cut and in two neighbouring side planes, in the order the planes are stored.
    expectVec(points[0], -1, 1, 0.5f, "left-top");
    expectVec(points[1], 1, 1, 0.5f, "top-right");
    expectVec(points[2], 1, -1, 0.5f, "right-bottom");
    expectVec(points[3], -1, -1, 0.5f, "bottom-left");
}

TEST(FrustumTest, CameraFrustumCutAtDepthTen) {
    FakeBackend backend;
    const uint32_t w = CD3D::backBufferWidth, h = CD3D::backBufferHeight;
    CD3D::backBufferWidth = 800;
    CD3D::backBufferHeight = 600;
    Camera camera;
    camera.setProjection();
    camera.setOrientation(nullptr, nullptr);
    // The old size goes back as soon as the camera has used the new one, and before the first
    // ASSERT, which would leave the test early on failure.
    CD3D::backBufferWidth = w;
    CD3D::backBufferHeight = h;
    Plane cut;
    cut.normal.set(0, 0, 1);
    cut.d = 10.0f;
    cut.point.set(0, 0, 10);
    polygon3d rectangle;
    Frustum::clipPolygon(cut, camera.frustum, rectangle);
    ASSERT_EQ(rectangle.count, 4);
    // A projection scales x by m[0][0] and divides by the depth, so the edge of the view at depth
    // 10 is at 10 / m[0][0]; y works the same way with m[1][1].
    const float x = 10.0f / camera.projection.m[0][0], y = 10.0f / camera.projection.m[1][1];
    expectVec(rectangle.points[0], -x, y, 10, "left-top", 1e-3f);
    expectVec(rectangle.points[1], x, y, 10, "top-right", 1e-3f);
    expectVec(rectangle.points[2], x, -y, 10, "right-bottom", 1e-3f);
    expectVec(rectangle.points[3], -x, -y, 10, "bottom-left", 1e-3f);
}

// The camera stands away from the origin, so the translation row of the result must give back its
// position (3, 4, 5) instead of zeros.
TEST(FrustumTest, VisibleRectOfTheCameraFrustumIsTheEyeWithItsAspect) {
    FakeBackend backend;
    const uint32_t w = CD3D::backBufferWidth, h = CD3D::backBufferHeight;
    CD3D::backBufferWidth = 800;
    CD3D::backBufferHeight = 600;
    Camera camera;
    camera.position.set(3, 4, 5);
    camera.setProjection();
    camera.setOrientation(nullptr, nullptr);
    CD3D::backBufferWidth = w;
    CD3D::backBufferHeight = h;
    // The side planes meet in the eye; the rectangle they frame is 4 : 3.
    const matrix4d fit = Frustum::visibleRect(camera.frustum);
    EXPECT_FLOAT_EQ(fit.m[0][0], 1.0f);
    // x keeps the scale 1 and y gets 800 / 600 = 1.333, which stretches the height of a 4 : 3
    // rectangle to its width.
    EXPECT_NEAR(fit.m[1][1], 4.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(fit.m[3][0], 3.0f, 1e-3f);
    EXPECT_NEAR(fit.m[3][1], 4.0f, 1e-3f);
    EXPECT_NEAR(fit.m[3][2], 5.0f, 1e-3f);
}

// Two parallel normals make the determinant a.dot(b x c) zero, so there is no point to divide out.
// The undivided cross product (1, 0, 0) x (0, 1, 0) = (0, 0, 1) comes back: finite, but not a
// point common to the planes.
TEST(FrustumTest, ThreePlanesWithoutCommonPoint) {
    Plane a, b, c;
    a.normal.set(1, 0, 0);
    b.normal.set(1, 0, 0);  // parallel to a
    c.normal.set(0, 1, 0);
    const vec3d p = Frustum::intersectPlanes(a, b, c);
    expectVec(p, 0, 0, 1, "n_b x n_c");
}
