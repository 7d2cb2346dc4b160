/*
 * These tests check the solid that intersectPlane leaves when a plane cuts an OrientedBox: the
 * half behind the plane, written as an indexed triangle mesh. One test pins the exact layout for a
 * cube cut in half, one checks that a plane missing the box changes nothing, and one cuts random
 * boxes from both sides. The two helpers judge a mesh by its topology and by its volume. Closure
 * is checked before volume, because the volume sum has a meaning only for a closed surface. Mesh
 * positions are relative to mesh.centre, so the centre has to be added to get world coordinates.
 */
#include "base/HullMesh.h"
#include "base/OrientedBox.h"
#include "base/Plane.h"
#include "base/matrix4d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <utility>

namespace {

// Sums the signed volumes of the tetrahedra between the origin and each triangle; a dot (b cross
// c) is six times one such volume. For a closed mesh the parts outside the solid cancel, so the
// place of the origin does not matter. The result is positive when the triangles wind
// counter-clockwise seen from outside, so the sign tests the winding as well. The sum is kept in
// double because large terms of opposite sign can cancel.
float signedVolume(HullMesh& mesh) {
    double sum = 0.0;
    for (int i = 0; i + 2 < mesh.indexCount; i += 3) {
        const vec3d& a = mesh.positions[mesh.indices[i]];
        const vec3d& b = mesh.positions[mesh.indices[i + 1]];
        const vec3d& c = mesh.positions[mesh.indices[i + 2]];
        sum += a.dot(b.cross(c));
    }
    return static_cast<float>(sum / 6.0);
}

// Closed and consistently wound: every directed edge has exactly one partner running the other
// way, and no edge is used twice in the same direction.
::testing::AssertionResult isClosed(HullMesh& mesh) {
    // An empty mesh has no unpaired edge and would pass the edge check below, so it is refused
    // here.
    if (mesh.indexCount == 0 || mesh.indexCount % 3 != 0)
        return ::testing::AssertionFailure() << "index count " << mesh.indexCount;
    std::map<std::pair<int, int>, int> directed;
    for (int i = 0; i < mesh.indexCount; i += 3) {
        for (int k = 0; k < 3; ++k) {
            int a = mesh.indices[i + k], b = mesh.indices[i + (k + 1) % 3];
            // Checking a alone covers b too, since each of the three indices takes its turn as a.
            if (a < 0 || a >= mesh.vertexCount)
                return ::testing::AssertionFailure() << "index " << a;
            ++directed[{a, b}];
        }
    }
    for (const auto& [edge, uses] : directed) {
        auto back = directed.find({edge.second, edge.first});
        // Triangles (0,1,2) and (0,2,3) share an edge as 2-0 and 0-2, which pair up. If the second
        // were wound (0,3,2), both would hold 2-0, the count would be 2 and the mesh would fail. A
        // hole shows up as an edge without a partner.
        if (uses != 1 || back == directed.end() || back->second != 1)
            return ::testing::AssertionFailure()
                   << "edge " << edge.first << "-" << edge.second << " used " << uses;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(OrientedBoxCutTest, CubeCutThroughItsCentre) {
    OrientedBox cube;
    cube.centre.set(3, 4, 5);
    cube.halfSize[0] = cube.halfSize[1] = cube.halfSize[2] = 0.5f;
    // The plane passes through the cube's centre with its normal up, so the lower half is kept: 1
    // x 0.5 x 1 gives the volume 0.5 expected below.
    const Plane water(vec3d(0, 1, 0), vec3d(0, 4, 0));
    HullMesh mesh;
    ASSERT_TRUE(cube.intersectPlane(mesh, water));
    EXPECT_EQ(mesh.vertexCount, 8);
    EXPECT_EQ(mesh.indexCount, 36);  // 12 triangles: 2 per side face, bottom and cap
    EXPECT_TRUE(isClosed(mesh));
    EXPECT_NEAR(signedVolume(mesh), 0.5f, 1e-5f);
    // The order of the vertices is part of what is tested: the four cut points take indices 0 to 3
    // and the kept corners 4 to 7. Relative to the centre they lie at y = 0 and y = -0.5, not at 4
    // and 3.5.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(mesh.positions[i].y, 0.0f, 1e-6f) << i;  // cuts first
    for (int i = 4; i < 8; ++i) EXPECT_EQ(mesh.positions[i].y, -0.5f) << i;  // then the corners
    EXPECT_EQ(mesh.centre.x, 3.0f);
    EXPECT_EQ(mesh.centre.z, 5.0f);
}

TEST(OrientedBoxCutTest, BoxOnOneSideOfThePlaneLeavesTheMeshAlone) {
    OrientedBox box;
    box.halfSize[0] = box.halfSize[1] = box.halfSize[2] = 1.0f;
    HullMesh mesh;
    // Arbitrary counts that a call returning false has to leave as they are. The box spans y from
    // -1 to 1, so it lies wholly behind the plane at y = 3 and wholly in front of the one at y =
    // -3; both give false.
    mesh.vertexCount = 5;
    mesh.indexCount = 9;
    EXPECT_FALSE(box.intersectPlane(mesh, Plane(vec3d(0, 1, 0), vec3d(0, 3, 0))));
    EXPECT_FALSE(box.intersectPlane(mesh, Plane(vec3d(0, 1, 0), vec3d(0, -3, 0))));
    EXPECT_EQ(mesh.vertexCount, 5);
    EXPECT_EQ(mesh.indexCount, 9);
}

// Random boxes (rotated, axes of any length) cut by random planes: both sides are closed meshes
// whose volumes add up to the box's. Planes that pass within 0.01 of a corner are skipped: there
// a cut point and a corner all but coincide.
TEST(OrientedBoxCutTest, RandomCutsGiveClosedMeshesThatShareTheVolume) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> angle(-180, 180), length(0.5f, 2.0f), half(0.2f, 3.0f),
        unit(-1, 1), inner(-0.9f, 0.9f);
    int tested = 0;
    for (int round = 0; tested < 300; ++round) {
        // Skipped rounds do not count as tested, so this limit turns a loop that keeps skipping
        // into a failure instead of a hang.
        ASSERT_LT(round, 3000);
        matrix4d r;
        r.setRotation(angle(rng), angle(rng), angle(rng));
        OrientedBox box;
        box.centre.set(unit(rng) * 10, unit(rng) * 10, unit(rng) * 10);
        for (int i = 0; i < 3; ++i) {
            // The rotation's rows give perpendicular directions, and the random length makes the
            // axes non-unit, so the real half extent is the axis length times halfSize.
            box.axis[i] = vec3d(r.m[i][0], r.m[i][1], r.m[i][2]) * length(rng);
            box.halfSize[i] = half(rng);
        }
        vec3d normal(unit(rng), unit(rng), unit(rng));
        // A very short vector is dropped before the division by its length. The plane needs a unit
        // normal for the 0.01 corner margin below to be a true distance.
        if (normal.dot(normal) < 0.01f) continue;
        normal = normal * (1.0f / std::sqrt(normal.dot(normal)));
        vec3d through = box.centre;
        // The plane goes through a point at most 0.9 of the way from the centre to each face. That
        // point is inside the box, so both calls to intersectPlane must find a cut.
        for (int i = 0; i < 3; ++i) through += box.axis[i] * (box.halfSize[i] * inner(rng));
        const Plane plane(normal, through);
        bool nearCorner = false;
        for (int k = 0; k < 8; ++k)
            if (std::fabs(plane.distance(box.getCorner(k))) < 0.01f) nearCorner = true;
        if (nearCorner) continue;
        ++tested;

        // The same plane with its normal reversed keeps the other half of the box.
        const Plane other(-normal, through);
        HullMesh below, above;
        ASSERT_TRUE(box.intersectPlane(below, plane)) << round;
        ASSERT_TRUE(box.intersectPlane(above, other)) << round;
        ASSERT_TRUE(isClosed(below)) << round;
        ASSERT_TRUE(isClosed(above)) << round;
        // Cut points lie on the plane and kept corners behind it, so kInFront is the one class
        // that must not occur.
        for (int i = 0; i < below.vertexCount; ++i)
            ASSERT_NE(plane.classify(below.positions[i] + below.centre), Plane::kInFront) << round;

        const vec3d a[3] = {box.axis[0], box.axis[1], box.axis[2]};
        // Eight times the product of the half sizes, scaled by the volume the three axes span.
        // With half sizes of 1 and axes of length 2 this is 8 x 8 = 64. The absolute value makes
        // the result independent of the handedness of the axes.
        const float boxVolume = 8 * box.halfSize[0] * box.halfSize[1] * box.halfSize[2] *
                                std::fabs(a[0].dot(a[1].cross(a[2])));
        const float v1 = signedVolume(below), v2 = signedVolume(above);
        // Both signs are checked before the sum, so an inside-out half is reported as such and not
        // just as a wrong total.
        ASSERT_GT(v1, 0.0f) << round;
        ASSERT_GT(v2, 0.0f) << round;
        ASSERT_NEAR(v1 + v2, boxVolume, boxVolume * 1e-4f) << round;
    }
}
