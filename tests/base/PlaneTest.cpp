/*
 * These tests fix the sign and tolerance rules of Plane, the segment intersection built on it, and
 * the axis-aligned BoundingBox. A plane stores a normal, a point and d, where d is the normal dot
 * the point; changing the point or the distance has to keep the three in step. The normal points
 * to the front, yet distance is positive behind the plane, so the sign is the reverse of what many
 * expect. BoundingBox shares the face order of OrientedBox and gives outward normals, so a point
 * inside is behind all six of its planes.
 */
#include "base/BoundingBox.h"
#include "base/OrientedBox.h"
#include "base/Plane.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PlaneTest, DistanceIsPositiveBehindAndClassifyHasATolerance) {
    Plane p(vec3d(0, 1, 0), vec3d(0, 3, 0));
    EXPECT_EQ(p.d, 3.0f);
    // The tolerance lies between 0.0005 and 0.002: a point 0.0005 off the plane still counts as on
    // it, one 0.002 off does not.
    struct Case { float y; int expected; } cases[] = {
        {3.0005f, Plane::kOnPlane}, {3.002f, Plane::kInFront}, {2.998f, Plane::kBehind},
        {2.9995f, Plane::kOnPlane}, {10.0f, Plane::kInFront}, {-10.0f, Plane::kBehind},
    };
    for (const Case& c : cases) EXPECT_EQ(p.classify(vec3d(5, c.y, -2)), c.expected) << c.y;
    // d minus the normal dot the point: 3 - 1 = 2 for a point below the plane.
    EXPECT_FLOAT_EQ(p.distance(vec3d(0, 1, 0)), 2.0f);
    Plane defaults;
    EXPECT_EQ(defaults.normal.y, 1.0f);
    EXPECT_EQ(defaults.d, 0.0f);
}

TEST(PlaneTest, MovingAPlane) {
    Plane p(vec3d(0, 0, 1), vec3d(1, 1, 1));
    p.setPoint(vec3d(4, 4, -2));
    // The normal stays and d follows the new point: (0,0,1) dot (4,4,-2) = -2.
    EXPECT_EQ(p.d, -2.0f);
    Plane q;
    // Takes the normal from p and the distance as an absolute value: d is 5, not p.d + 5 = 3. The
    // point moves along to normal x 5.
    q.setDistance(p, 5.0f);
    EXPECT_EQ(q.normal.z, 1.0f);
    EXPECT_EQ(q.d, 5.0f);
    EXPECT_EQ(q.point.z, 5.0f);
    EXPECT_EQ(q.classify(vec3d(0, 0, 5)), Plane::kOnPlane);
}

TEST(PlaneTest, SegmentPlaneIntersection) {
    const Plane ground(vec3d(0, 1, 0), vec3d(0, 0, 0));
    // t is the fraction of the way from a to b, with both ends included. From y = 1 to y = -1 the
    // plane is met halfway, at 0.5. In the last case the line would need t = 2 to reach the plane,
    // which is past the end of the segment.
    struct Case { vec3d a, b; bool hit; float t; } cases[] = {
        {vec3d(0, 1, 0), vec3d(2, -1, 0), true, 0.5f},
        {vec3d(0, 1, 0), vec3d(0, 0, 0), true, 1.0f},     // ends on the plane
        {vec3d(0, 0, 0), vec3d(0, 3, 0), true, 0.0f},     // starts on it
        {vec3d(0, 1, 0), vec3d(5, 1, 0), false, -1.0f},   // parallel
        {vec3d(0, 1, 0), vec3d(0, 0.5f, 0), false, -1.0f},  // would cross beyond the end
    };
    for (const Case& c : cases) {
        vec3d hit(9, 9, 9);
        // After a miss t has to read -1, the value it starts with here.
        float t = -1.0f;
        EXPECT_EQ(hit.intersectSegmentPlane(c.a, c.b, ground, &t), c.hit);
        EXPECT_FLOAT_EQ(t, c.t);
        if (c.hit) {
            EXPECT_NEAR(hit.y, 0.0f, 1e-6f);
        }
    }
    vec3d hit;
    // The pointer for t may be left out.
    EXPECT_TRUE(hit.intersectSegmentPlane(vec3d(0, 1, 0), vec3d(2, -1, 0), ground));
    EXPECT_FLOAT_EQ(hit.x, 1.0f);
}

TEST(BoundingBoxTest, EnclosesARotatedOrientedBox) {
    OrientedBox box;
    box.centre.set(1, 2, 3);
    const float k = std::sqrt(0.5f);
    box.axis[0].set(k, k, 0);
    box.axis[1].set(-k, k, 0);
    box.axis[2].set(0, 0, 2);  // not of unit length
    box.halfSize[0] = 1;
    box.halfSize[1] = 1;
    box.halfSize[2] = 0.5f;
    BoundingBox b(box);
    // The half extent along a world axis is the sum of |axis component| x half size over the three
    // box axes. For x and y that is k + k = 2k, about 1.414; for z it is 2 x 0.5 = 1, so z runs
    // from 2 to 4.
    EXPECT_NEAR(b.min.x, 1 - 2 * k, 1e-6f);
    EXPECT_NEAR(b.max.y, 2 + 2 * k, 1e-6f);
    EXPECT_NEAR(b.min.z, 2.0f, 1e-6f);
    EXPECT_NEAR(b.getDepth(), 2.0f, 1e-6f);
    EXPECT_NEAR(b.getWidth(), 4 * k, 1e-6f);
    EXPECT_EQ(b.centre.z, 3.0f);

    b.min.set(0, 0, 0);
    b.max.set(2, 4, 6);
    // Writing min and max directly leaves the centre behind, so updateCentre has to follow: (0 +
    // 4) / 2 = 2.
    b.updateCentre();
    EXPECT_EQ(b.centre.y, 2.0f);
    // Setting a single point shrinks the box to that point, with no extent.
    b.set(vec3d(7, 8, 9));
    EXPECT_EQ(b.getHeight(), 0.0f);
    EXPECT_EQ(b.min.x, 7.0f);
}

TEST(BoundingBoxTest, IntersectionCountsTouchingBoxes) {
    auto make = [](vec3d lo, vec3d hi) {
        BoundingBox b;
        b.min = lo;
        b.max = hi;
        return b;
    };
    const BoundingBox unit = make(vec3d(0, 0, 0), vec3d(1, 1, 1));
    // Boxes that merely touch count as intersecting. The two false cases are apart on one axis
    // each, by 0.01 in x and 0.1 in z, while they overlap on the other two: a gap on one axis is
    // enough.
    struct Case { BoundingBox other; bool expected; } cases[] = {
        {make(vec3d(1, 0, 0), vec3d(2, 1, 1)), true},           // shares a face
        {make(vec3d(1, 1, 1), vec3d(2, 2, 2)), true},           // shares a corner
        {make(vec3d(0.5f, 0.5f, 0.5f), vec3d(3, 3, 3)), true},  // overlaps
        {make(vec3d(0.2f, 0.2f, 0.2f), vec3d(0.8f, 0.8f, 0.8f)), true},  // inside
        {make(vec3d(1.01f, 0, 0), vec3d(2, 1, 1)), false},
        {make(vec3d(0, 0, -2), vec3d(1, 1, -0.1f)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.intersects(c.other), c.expected) << c.other.min.x << "," << c.other.min.z;
        // The test has to be symmetric; the box lying inside the other checks this for full
        // containment.
        EXPECT_EQ(c.other.intersects(unit), c.expected);
    }
}

TEST(BoundingBoxTest, PlanesFaceOutwards) {
    BoundingBox b;
    b.min.set(-1, -2, -3);
    b.max.set(1, 2, 3);
    Plane planes[6];
    b.getPlanes(planes);
    // d is positive on both sides, because the negative faces have negative normals: for -X, (-1)
    // x (-1) = 1.
    const float d[6] = {1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(planes[i].d, d[i]) << i;
        EXPECT_EQ(planes[i].classify(vec3d(0.5f, 0.5f, 0.5f)), Plane::kBehind) << i;
    }
    EXPECT_EQ(planes[3].normal.y, -1.0f);
    EXPECT_EQ(planes[5].point.z, -3.0f);
}
