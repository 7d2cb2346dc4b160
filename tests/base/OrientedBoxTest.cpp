/*
 * These tests fix the conventions of OrientedBox: how axes and half sizes combine, how corners and
 * faces are numbered, and what a ray test returns. A box reaches from its centre by axis times
 * half size in each direction, so an axis need not have unit length, and several cases use one of
 * length 2 to show it. Faces run +X, -X, +Y, -Y, +Z, -Z, counted from 0 in the plane functions and
 * from 1 in the hit codes of intersectRay. The normal of a ray hit comes back through
 * rayHitNormal, which is shared by all boxes, so it has to be read before the next ray test.
 */
#include "base/OrientedBox.h"
#include "base/Plane.h"

#include <gtest/gtest.h>

namespace {

// A cube from -1 to 1 on each axis; only the half sizes are set, the centre and unit axes come
// from the default constructor.
OrientedBox unitBox() {
    OrientedBox box;
    box.halfSize[0] = box.halfSize[1] = box.halfSize[2] = 1.0f;
    return box;
}

}  // namespace

TEST(OrientedBoxTest, SizesCornersAndScale) {
    OrientedBox box;
    box.axis[0].set(0, 2, 0);  // the extent is axis x half size
    box.halfSize[0] = 0.5f;
    box.halfSize[1] = 3.0f;
    box.halfSize[2] = 0.25f;
    // The full size is twice the half size times the axis length: 2 x 0.5 x 2 = 2 along the first
    // axis, 2 x 3 x 1 = 6 along the second. The names X and Y mean the box's own axes; here the
    // first one points along world y.
    EXPECT_NEAR(box.getSizeX(), 2.0f, 1e-4f);
    EXPECT_NEAR(box.getSizeY(), 6.0f, 1e-4f);
    EXPECT_NEAR(box.getMaxSize(), 6.0f, 1e-4f);
    box.scale(vec3d(2, 0.5f, 4));
    // The factors go into the half sizes: 0.5 x 2, 3 x 0.5 and 0.25 x 4.
    EXPECT_EQ(box.halfSize[0], 1.0f);
    EXPECT_EQ(box.halfSize[1], 1.5f);
    EXPECT_EQ(box.halfSize[2], 1.0f);

    OrientedBox u = unitBox();
    u.centre.set(10, 0, 0);
    // Each set bit of the corner number picks the negative side of one axis. Corner 0 is therefore
    // the all-positive corner, and 5 = 4 + 1 flips X and Z.
    vec3d c0 = u.getCorner(0), c5 = u.getCorner(5);
    EXPECT_EQ(c0.x, 11.0f);
    EXPECT_EQ(c0.y, 1.0f);
    EXPECT_EQ(c0.z, 1.0f);
    EXPECT_EQ(c5.x, 9.0f);   // bit 0: -X
    EXPECT_EQ(c5.y, 1.0f);
    EXPECT_EQ(c5.z, -1.0f);  // bit 2: -Z
    u.reset();
    EXPECT_EQ(u.halfSize[1], 0.0f);
    EXPECT_EQ(u.axis[2].z, 1.0f);
}

TEST(OrientedBoxTest, PlanesPassThroughOppositeCorners) {
    OrientedBox box = unitBox();
    box.centre.set(0, 5, 0);
    box.axis[1].set(0, 2, 0);
    Plane planes[6];
    // With false the normals keep the axis length, hence 2 and -2. The face points lie at 5 + 2 x
    // 1 = 7 and 5 - 2 x 1 = 3.
    box.getPlanes(planes, false);
    EXPECT_EQ(planes[2].normal.y, 2.0f);
    EXPECT_EQ(planes[3].normal.y, -2.0f);
    EXPECT_EQ(planes[2].point.y, 7.0f);
    EXPECT_EQ(planes[3].point.y, 3.0f);
    // With true the normals have unit length, and d becomes the plane's real distance from the
    // origin along the normal.
    box.getPlanes(planes, true);
    EXPECT_NEAR(planes[2].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(planes[2].d, 7.0f, 1e-3f);
    // The normals point outwards, so the centre is behind all six planes.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(planes[i].classify(box.centre), Plane::kBehind) << i;
    EXPECT_EQ(box.getPlane(1, true).normal.x, -1.0f);
}

TEST(OrientedBoxTest, RayTest) {
    OrientedBox rotated;  // centre (10, 0, 0), first axis along y with length 2
    rotated.centre.set(10, 0, 0);
    rotated.axis[0].set(0, 2, 0);
    rotated.axis[1].set(-1, 0, 0);
    rotated.halfSize[0] = 0.5f;
    rotated.halfSize[1] = rotated.halfSize[2] = 1.0f;

    // Codes 1 to 6 name the face the ray enters, 0 is a miss and 7 means that the origin is
    // inside. t counts multiples of the direction vector: from x = 5 to the face at x = 1 is 4 for
    // a direction of length 1 and 2 for one of length 2. The oblique ray from (3,2,0) passes y = 1
    // at t = 1 and x = 1 at t = 2; the later entry decides, so it hits +X.
    struct Case {
        const char* what;
        bool useRotated;
        vec3d origin, direction;
        int code;
        float t;
        vec3d normal;
    } cases[] = {
        {"+x face", false, vec3d(5, 0, 0), vec3d(-1, 0, 0), 1, 4.0f, vec3d(1, 0, 0)},
        {"-x face", false, vec3d(-5, 0.5f, 0), vec3d(1, 0, 0), 2, 4.0f, vec3d(-1, 0, 0)},
        {"+y face", false, vec3d(0, 5, 0), vec3d(0, -1, 0), 3, 4.0f, vec3d(0, 1, 0)},
        {"-y face", false, vec3d(0, -3, 0.2f), vec3d(0, 1, 0), 4, 2.0f, vec3d(0, -1, 0)},
        {"+z face", false, vec3d(0, 0, 5), vec3d(0, 0, -1), 5, 4.0f, vec3d(0, 0, 1)},
        {"-z face", false, vec3d(0, 0, -5), vec3d(0, 0, 1), 6, 4.0f, vec3d(0, 0, -1)},
        {"t counts direction lengths", false, vec3d(5, 0, 0), vec3d(-2, 0, 0), 1, 2.0f,
         vec3d(1, 0, 0)},
        {"oblique", false, vec3d(3, 2, 0), vec3d(-1, -1, 0), 1, 2.0f, vec3d(1, 0, 0)},
        {"from inside", false, vec3d(0.5f, -0.2f, 0.1f), vec3d(0, 0, 1), 7, 0.0f, vec3d()},
        {"misses beside", false, vec3d(5, 3, 0), vec3d(-1, 0, 0), 0, 0.0f, vec3d()},
        {"parallel outside its slab", false, vec3d(5, 0, 0), vec3d(0, 1, 0), 0, 0.0f, vec3d()},
        {"parallel outside, inside other slabs", false, vec3d(0, 0, 5), vec3d(1, 0, 0), 0, 0.0f,
         vec3d()},
        {"box behind the origin", false, vec3d(5, 0, 0), vec3d(1, 0, 0), 0, 0.0f, vec3d()},
        {"box behind, oblique", false, vec3d(3, 3, 0), vec3d(1, 1, 0.1f), 0, 0.0f, vec3d()},
        {"non-unit axis", true, vec3d(10, 5, 0), vec3d(0, -1, 0), 1, 4.0f, vec3d(0, 2, 0)},
        {"non-unit axis, -face", true, vec3d(10, -5, 0), vec3d(0, 1, 0), 2, 4.0f,
         vec3d(0, -2, 0)},
    };
    for (const Case& c : cases) {
        const OrientedBox box = c.useRotated ? rotated : unitBox();
        // Neither start value is a possible result, so a value left over from the previous case
        // cannot pass. Misses and inside hits must set t to 0 as well, since t is compared in each
        // case.
        float t = -99.0f;
        OrientedBox::rayHitNormal().set(9, 9, 9);
        // The direction comes before the origin; both are vec3d, so the compiler does not notice a
        // swap.
        EXPECT_EQ(box.intersectRay(t, c.direction, c.origin), c.code) << c.what;
        EXPECT_NEAR(t, c.t, 1e-5f) << c.what;
        // The normal is compared for face hits alone. It is the box's axis as stored, not
        // normalised: the rotated box gives (0,2,0).
        if (c.code >= 1 && c.code <= 6) {
            const vec3d& n = OrientedBox::rayHitNormal();
            EXPECT_EQ(n.x, c.normal.x) << c.what;
            EXPECT_EQ(n.y, c.normal.y) << c.what;
            EXPECT_EQ(n.z, c.normal.z) << c.what;
        }
    }
}
