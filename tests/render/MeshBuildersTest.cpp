#include "MeshTestSupport.h"

#include "base/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(MeshBuildersTest, FlatRectangleCornersTexturesAndTriangles) {
    TestMesh mesh(VertexFormat::mesh, "Room");
    mesh.addBox(vec3d(0, 0, 0), vec3d(0, 0, 1), vec3d(0, -1, 0), vec2d(2, 1), 0.0f, 3, 1, 1);
    ASSERT_EQ(*mesh.vertexCountRef(), 4);
    ASSERT_EQ(*mesh.indexCountRef(), 6);
    const float expected[4][5] = {{-1, -0.5f, 0, 0, 0}, {1, -0.5f, 0, 1, 0}, {-1, 0.5f, 0, 0, 1}, {1, 0.5f, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        VertexInterface& v = mesh.vertex(i);
        EXPECT_EQ(v.getPosition().x, expected[i][0]) << i;
        EXPECT_EQ(v.getPosition().y, expected[i][1]) << i;
        EXPECT_EQ(v.getPosition().z, expected[i][2]) << i;
        EXPECT_EQ(v.getTexCoord().x, expected[i][3]) << i;
        EXPECT_EQ(v.getTexCoord().y, expected[i][4]) << i;
        EXPECT_EQ(v.getNormal().z, 1.0f) << i;
    }
    const short indices[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh.index(i), indices[i]);

    // A second rectangle appends behind the first, from a matrix (centre row 3, normal row 2, up row 1).
    matrix4d frame(vec3d(1, 0, 0), vec3d(0, -1, 0), vec3d(0, 0, 1), vec3d(0, 0, 5));
    mesh.addBoxFromMatrix(frame, vec2d(2, 1), 0.0f, 3, 1, 1);
    EXPECT_EQ(*mesh.vertexCountRef(), 8);
    EXPECT_EQ(mesh.index(11), 7);
    EXPECT_EQ(positionOf(mesh, 5).z, 5.0f);
    EXPECT_EQ(positionOf(mesh, 5).x, 1.0f);
}

TEST(MeshBuildersTest, RoundedRingHasEdgeEndsAndOneOrTwoCopiesOfEachArcPoint) {
    const vec3d centre(1, 2, 3), n(0, 0, 1), u(0, -1, 0);
    TestMesh single(VertexFormat::mesh, "m");
    single.addBox(centre, n, u, vec2d(2, 1), 0.4f, 3, 0, 1);
    EXPECT_EQ(*single.vertexCountRef(), 20);
    EXPECT_EQ(*single.indexCountRef(), 0);

    TestMesh twice(VertexFormat::mesh, "m");
    twice.addBox(centre, n, u, vec2d(2, 1), 0.4f, 3, 0, 0);
    ASSERT_EQ(*twice.vertexCountRef(), 32);
    for (int m = 0; m < 12; ++m) {
        VertexInterface& a = twice.vertex(8 + 2 * m);
        VertexInterface& b = twice.vertex(9 + 2 * m);
        EXPECT_EQ(a.getPosition().x, b.getPosition().x);
        EXPECT_EQ(a.getPosition().y, b.getPosition().y);
        EXPECT_EQ(a.getTexCoord().x, b.getTexCoord().x);
        EXPECT_EQ(a.getNormal().z, b.getNormal().z);
        // Every outline point lies on the rounded rectangle: within the size, off the cut corners.
        const float dx = std::fabs(a.getPosition().x - centre.x) - 0.8f;
        const float dy = std::fabs(a.getPosition().y - centre.y) - 0.3f;
        EXPECT_NEAR(dx * dx + dy * dy, 0.04f, 1e-5f) << "arc point " << m;
    }
    // Edge end 0 is the top edge's left end; its texture coordinate runs from the top-left corner.
    EXPECT_NEAR(positionOf(twice, 0).x, 0.2f, 1e-6f);
    EXPECT_NEAR(positionOf(twice, 0).y, 1.5f, 1e-6f);  // up is -y here
    EXPECT_NEAR(twice.vertex(0).getTexCoord().x, 0.1f, 1e-6f);
    EXPECT_NEAR(twice.vertex(0).getTexCoord().y, 0.0f, 1e-6f);
    EXPECT_NEAR(twice.vertex(4).getTexCoord().y, -1.0f, 1e-6f);  // bottom edge
}

TEST(MeshBuildersTest, FrameBarCountsAndFacetNormals) {
    TestMesh mesh(VertexFormat::mesh, "Picture Frame Mesh");
    const vec3d axis(0, 1, 0), side(0, 0, 1);
    mesh.addFrameBar(vec3d(0, 0, 0), axis, side, vec3d(0.6f, 2.0f, 0.5f), vec2d(0, 45), vec2d(0, -45), 0.4f, 3, 1);
    ASSERT_EQ(*mesh.vertexCountRef(), 64);
    ASSERT_EQ(*mesh.indexCountRef(), 120);
    for (int i = 0; i < 120; ++i) {
        EXPECT_GE(mesh.index(i), 0);
        EXPECT_LT(mesh.index(i), 64);
    }
    // The two copies of an arc point carry the normals of the two facets that meet there, which
    // differ by one arc step; all normals are unit length and lie across the bar.
    for (int ring : {0, 32}) {
        for (int m = 0; m < 12; ++m) {
            const vec3d a = normalOf(mesh, ring + 8 + 2 * m), b = normalOf(mesh, ring + 9 + 2 * m);
            EXPECT_NEAR(a.dot(a), 1.0f, 1e-3f);
            EXPECT_LT(a.dot(b), 0.99f) << "copies share a normal at arc point " << m;
            EXPECT_GT(a.dot(b), 0.8f) << "arc point " << m;
        }
    }
    // The rings lie at the two ends, and the bounds hold both.
    EXPECT_LE(mesh.bounds()->min.y, -1.0f);
    EXPECT_GE(mesh.bounds()->max.y, 1.0f);

    LogCapture log;
    mesh.addFrameBar(vec3d(), axis, side, vec3d(0.3f, 2.0f, 0.2f), vec2d(), vec2d(), 0.0f, 3, 1);
    EXPECT_EQ(*mesh.vertexCountRef(), 64);
    EXPECT_TRUE(log.contains("Mesh::addFrameBar"));
}
