// The program's own OBJ meshes (resources/meshes), loaded the way the icons and the wastebasket
// load them: each must give a non-empty, closed, outward-wound mesh of the intended size.
#include "MeshTestSupport.h"

#include "base/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

namespace {

std::string meshFolder() {
    std::string here = __FILE__;
    return here.substr(0, here.rfind("tests/render/")) + "resources/meshes/";
}

// The load transforms of the icon block and of the wastebasket parts.
matrix4d iconPlacement() {
    matrix4d m(vec3d(0, 0, 0.9f), vec3d(0, -1, 0), vec3d(-1, 0, 0), vec3d());
    m.scale(0.002f);
    return m;
}

matrix4d basketPlacement() {
    matrix4d m(vec3d(1, 0, 0), vec3d(0, 0, 1), vec3d(0, -1, 0), vec3d());
    m.scale(-0.0047f);
    return m;
}

using Key = std::tuple<float, float, float>;
Key key(const vec3d& p) {
    return Key(p.x, p.y, p.z);
}

struct Shape {
    int openEdges = 0;    // directed edges without their opposite
    int sharedEdges = 0;  // directed edges used more than once
    float volume = 0.0f;  // signed, from the face normals' winding
    int badNormals = 0;   // not unit length
};

Shape inspect(TestMesh& mesh) {
    Shape shape;
    std::map<std::pair<Key, Key>, int> edges;
    const int triangles = *mesh.indexCountRef() / 3;
    for (int t = 0; t < triangles; ++t) {
        vec3d p[3];
        for (int c = 0; c < 3; ++c) p[c] = positionOf(mesh, mesh.index(3 * t + c));
        for (int c = 0; c < 3; ++c) ++edges[{key(p[c]), key(p[(c + 1) % 3])}];
        shape.volume += p[0].dot(p[1].cross(p[2])) / 6.0f;
    }
    for (const auto& e : edges) {
        if (e.second > 1) ++shape.sharedEdges;
        if (!edges.count({e.first.second, e.first.first})) ++shape.openEdges;
    }
    for (int i = 0; i < *mesh.vertexCountRef(); ++i) {
        const vec3d n = normalOf(mesh, i);
        if (std::fabs(n.dot(n) - 1.0f) > 1e-3f) ++shape.badNormals;
    }
    return shape;
}

struct Expected {
    const char* file;
    bool icon;
    float width, height;  // x extent; z extent (the icon's thickness, a basket's height)
};

const Expected kMeshes[] = {
    {"icon_block.obj", true, 1.0f, 0.15f},
    {"metal_basket.obj", false, 0.946f, 0.987f},
    {"basket_trash.obj", false, 0.794f, 1.11f},
    {"glass_normal_vessel.obj", false, 0.94f, 1.008f},
    {"glass_normal_frame.obj", false, 0.982f, 0.932f},
    {"glass_modern_vessel.obj", false, 0.8f, 1.209f},
    {"glass_modern_trash.obj", false, 0.662f, 1.275f},
};

}  // namespace

TEST(MeshResourcesTest, EveryMeshLoadsClosedOutwardAndToSize) {
    for (const Expected& e : kMeshes) {
        std::ifstream in(meshFolder() + e.file, std::ios::binary);
        ASSERT_TRUE(in.good()) << e.file;
        std::stringstream text;
        text << in.rdbuf();

        LogCapture log;
        TestMesh mesh(VertexFormat::mesh, e.file);
        loadText(mesh, text.str(), e.icon ? iconPlacement() : basketPlacement());
        EXPECT_EQ(log.lines(), "") << e.file;
        ASSERT_GT(*mesh.indexCountRef(), 0) << e.file;
        EXPECT_LT(*mesh.vertexCountRef(), *mesh.indexCountRef() / 2) << e.file << ": the weld merged too little";

        const Shape shape = inspect(mesh);
        EXPECT_EQ(shape.openEdges, 0) << e.file;
        EXPECT_EQ(shape.sharedEdges, 0) << e.file;
        EXPECT_GT(shape.volume, 0.0f) << e.file << " is wound inwards";
        EXPECT_EQ(shape.badNormals, 0) << e.file;

        const BoundingBox& box = *mesh.bounds();
        EXPECT_NEAR(box.max.x - box.min.x, e.width, 0.01f) << e.file;
        EXPECT_NEAR(box.max.z - box.min.z, e.height, 0.01f) << e.file;
        if (e.icon) {
            EXPECT_NEAR(box.max.y - box.min.y, 1.0f, 0.01f);
            EXPECT_NEAR(box.centre.z, 0.0f, 1e-3f);
        } else {
            // Upright (up is -z) with the origin at the bottom centre.
            EXPECT_LE(box.max.z, 0.0f) << e.file;
            EXPECT_NEAR(box.centre.x, 0.0f, 0.01f) << e.file;
        }
    }
}

// The icon's front face (up, towards -z) shows the whole texture; the rim maps outside it, so the
// border colour shows there.
TEST(MeshResourcesTest, IconFrontCarriesTheTextureAndTheRimTheBorder) {
    std::ifstream in(meshFolder() + "icon_block.obj", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    TestMesh mesh(VertexFormat::mesh, "Icon");
    loadText(mesh, text.str(), iconPlacement());
    float minU = 1, maxU = 0, minV = 1, maxV = 0;
    int rim = 0;
    for (int i = 0; i < *mesh.vertexCountRef(); ++i) {
        const vec2d uv = mesh.vertex(i).getTexCoord();
        const bool outside = uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1;
        const vec3d n = normalOf(mesh, i);
        if (!outside && positionOf(mesh, i).z < 0) {
            EXPECT_LT(n.z, -0.9f) << "front vertex " << i;
            minU = std::min(minU, uv.x), maxU = std::max(maxU, uv.x);
            minV = std::min(minV, uv.y), maxV = std::max(maxV, uv.y);
            // u grows to the right (+x), v down the screen (-y).
            if (uv.x == 0.0f) {
                EXPECT_LT(positionOf(mesh, i).x, 0.0f);
            }
            if (uv.y == 0.0f) {
                EXPECT_GT(positionOf(mesh, i).y, 0.0f);
            }
        }
        if (outside) {
            ++rim;
            EXPECT_LT(std::fabs(n.z), 0.99f) << "rim vertex " << i << " faces up or down";
        }
    }
    EXPECT_NEAR(minU, 0.0f, 1e-4f);
    EXPECT_NEAR(maxU, 1.0f, 1e-4f);
    EXPECT_NEAR(minV, 0.0f, 1e-4f);
    EXPECT_NEAR(maxV, 1.0f, 1e-4f);
    EXPECT_GT(rim, 0);
}
