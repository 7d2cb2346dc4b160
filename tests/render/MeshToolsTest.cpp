/*
 * Checks the steps that turn parsed OBJ triangles into a finished mesh (box tree, normal
 * smoothing, weld) and the volume, centre of mass and transform routines. Most meshes come from
 * OBJ text built here, and the steps run in the order parse, tree, smoothing, weld, since weld
 * does nothing on a mesh without a tree. The parser doubles coordinates, so expected positions are
 * twice those in the text. The volume test fills a Hull by hand instead, and the tree search is
 * compared with a plain scan over the triangles.
 */
#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

// Two triangles hinged on the edge (0,0,0)-(1,0,0) (file units), their normals the given angle
// apart; all corners share one texture coordinate.
std::string hinge(float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    std::ostringstream s;
    s.setf(std::ios::fixed);  // OBJ numbers have no exponent
    // At 0 degrees the fourth corner is (0.5, -1, 0) and the pair lies flat; at 90 it is (0.5, 0,
    // 1) and the second normal is +y. The second face names the shared edge as 2 1, against the
    // first face's 1 2, which keeps both windings consistent.
    s << "v 0 0 0\nv 1 0 0\nv 0.5 1 0\nv 0.5 " << -std::cos(a) << " " << std::sin(a) << "\n"
      << "vt 0.5 0.5\nf 1/1 2/1 3/1\nf 2/1 1/1 4/1\n";
    return s.str();
}

// Returns the number of nodes and adds the leaves to *leaves, which the caller must set to zero
// first. A node counts as a leaf when it holds a triangle.
int countNodes(const MeshTools::BinaryTiangleTree* node, int* leaves) {
    if (!node) return 0;
    if (node->triangle) ++*leaves;
    return 1 + countNodes(node->left, leaves) + countNodes(node->right, leaves);
}

// Equal bounds count as inside, because a parent's box touches the outermost sides of its
// children's boxes.
bool inside(const BoundingBox& outer, const BoundingBox& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
           outer.max.x >= inner.max.x && outer.max.y >= inner.max.y && outer.max.z >= inner.max.z;
}

// Relies on a node without a triangle having both children, and reads their boxes without a null
// check.
bool nested(const MeshTools::BinaryTiangleTree* node) {
    if (!node || node->triangle) return true;
    return inside(node->box, node->left->box) && inside(node->box, node->right->box) && nested(node->left) &&
           nested(node->right);
}

// Search callback; context is the caller's set. Before welding, triangle t has the indices 3t to
// 3t + 2, so its first index identifies it.
void collect(const MeshTools::Triangle& t, void* context) {
    static_cast<std::set<int>*>(context)->insert(t.indices[0]);
}

}  // namespace

TEST(MeshToolsTest, FacesWithin83DegreesShareTheirEdgeNormalAndWeld) {
    TestMesh sharp(VertexFormat::mesh, "m");
    loadText(sharp, hinge(90.0f));
    EXPECT_EQ(*sharp.vertexCountRef(), 6);  // dot 0 < 0.12: the edge stays sharp
    EXPECT_NEAR(normalOf(sharp, 0).z, 1.0f, 1e-4f);
    EXPECT_NEAR(normalOf(sharp, 3).y, 1.0f, 1e-4f);

    TestMesh smooth(VertexFormat::mesh, "m");
    // cos 60 = 0.5 is above the 0.12 limit, so the edge is smoothed. The face normals (0, 0, 1)
    // and (0, 0.866, 0.5) average to the direction halfway between them, 30 degrees from z: (0,
    // 0.5, 0.866).
    loadText(smooth, hinge(60.0f));
    ASSERT_EQ(*smooth.vertexCountRef(), 4);  // the edge's coincident vertices are welded
    ASSERT_EQ(*smooth.indexCountRef(), 6);
    for (int c : {0, 1}) {
        const vec3d n = normalOf(smooth, smooth.index(c));
        EXPECT_NEAR(n.y, 0.5f, 1e-3f);
        EXPECT_NEAR(n.z, 0.8660254f, 1e-3f);
        // The faces are 1 2 3 and 2 1 4, so index 0 must match index 4, and index 1 must match
        // index 3.
        EXPECT_EQ(smooth.index(c), smooth.index(4 - c));  // the second triangle runs the edge backwards
    }
    EXPECT_NEAR(normalOf(smooth, smooth.index(2)).z, 1.0f, 1e-4f);  // apexes keep their face normal
}

TEST(MeshToolsTest, WeldedCubeKeepsOneVertexPerFaceCorner) {
    TestMesh cube(VertexFormat::mesh, "m");
    ASSERT_EQ(parseText(cube, unitCubeOBJ()), 1);
    // Six quads of two triangles with three corners each, none shared yet.
    ASSERT_EQ(*cube.vertexCountRef(), 36);
    vec3d before[36];
    // Welding renumbers the vertices but keeps the order of the indices, so index i still stands
    // for original corner i and can be compared with this copy.
    for (int i = 0; i < 36; ++i) before[i] = positionOf(cube, i);

    MeshTools::buildTriangleTree(cube);
    MeshTools::computeNormals(cube, 0.12f);
    MeshTools::weld(cube);
    // Within a face the two triangles share two corners, so 6 vertices become 4. Neighbouring
    // faces meet at 90 degrees, where the dot product 0 is below 0.12, so their normals differ and
    // nothing is joined across an edge: 6 x 4 = 24.
    ASSERT_EQ(*cube.vertexCountRef(), 24);
    ASSERT_EQ(*cube.indexCountRef(), 36);
    for (int i = 0; i < 36; ++i) {
        const int v = cube.index(i);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 24);
        EXPECT_EQ(positionOf(cube, v).x, before[i].x);
        EXPECT_EQ(positionOf(cube, v).y, before[i].y);
        EXPECT_EQ(positionOf(cube, v).z, before[i].z);
        const vec3d n = normalOf(cube, v);
        // For a unit vector this sum is 1 only along an axis; a normal smoothed over a cube corner
        // would give about 1.73.
        EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0f, 1e-4f) << "normal not axis-aligned";
    }
}

TEST(MeshToolsTest, TreeSplitsOnTheLongestAxisWithTiesToX) {
    // Box 2 x 2 in x and y: a tie, so the split is on x; the triangle of lower x goes left.
    TestMesh tie(VertexFormat::mesh, "m");
    // The triangle of higher x comes first in the text, so a left leaf starting at index 3 shows
    // that position decides the side, not input order.
    parseText(tie, "v 0.5 0 0\nv 1 0 0\nv 1 1 0\nv 0 0 0\nv 0.5 0 0\nv 0 1 0\nf 1 2 3\nf 4 5 6\n");
    MeshTools::BinaryTiangleTree* root = MeshTools::buildTriangleTree(tie);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tie.getTree(), root);
    int leaves = 0;
    EXPECT_EQ(countNodes(root, &leaves), 3);
    EXPECT_EQ(leaves, 2);
    EXPECT_EQ(root->triangle, nullptr);
    EXPECT_EQ(root->left->triangle->indices[0], 3);
    EXPECT_EQ(root->right->triangle->indices[0], 0);
    EXPECT_EQ(root->box.max.x, 2.0f);

    // Taller than wide: the split is on y.
    TestMesh tall(VertexFormat::mesh, "m");
    // Doubled, the box is 2 wide and 4 high, and the lower triangle is again the second in the
    // text.
    parseText(tall, "v 0 1 0\nv 1 1 0\nv 0 2 0\nv 0 0 0\nv 1 0 0\nv 0 0.5 0\nf 1 2 3\nf 4 5 6\n");
    root = MeshTools::buildTriangleTree(tall);
    EXPECT_EQ(root->left->triangle->indices[0], 3);

    TestMesh empty(VertexFormat::mesh, "m");
    EXPECT_EQ(MeshTools::buildTriangleTree(empty), nullptr);
    EXPECT_EQ(&MeshTools::weld(empty), &empty);  // no tree: nothing happens
}

TEST(MeshToolsTest, PointSearchFindsExactlyTheTrianglesWhoseBoxesHoldThePoint) {
    // A fixed seed repeats the same triangles and probes on each run with the same library.
    std::srand(7);
    std::ostringstream text;
    text.setf(std::ios::fixed);
    const int count = 200;
    for (int t = 0; t < count; ++t) {
        for (int c = 0; c < 3; ++c)
            text << "v " << (std::rand() % 100) / 10.0f << " " << (std::rand() % 100) / 10.0f << " "
                 << (std::rand() % 10) / 10.0f << "\n";
        // OBJ indices start at 1, so triangle 0 uses records 1 2 3.
        text << "f " << 3 * t + 1 << " " << 3 * t + 2 << " " << 3 * t + 3 << "\n";
    }
    TestMesh mesh(VertexFormat::mesh, "m");
    parseText(mesh, text.str());
    MeshTools::BinaryTiangleTree* root = MeshTools::buildTriangleTree(mesh);
    int leaves = 0;
    // With one triangle per leaf and two children per inner node, 200 leaves need 199 inner nodes,
    // 399 in all.
    EXPECT_EQ(countNodes(root, &leaves), 2 * count - 1);
    EXPECT_EQ(leaves, count);
    EXPECT_TRUE(nested(root));

    for (int probe = 0; probe < 50; ++probe) {
        // Probe at real corners too, where the boxes' bounds are hit exactly.
        const vec3d point = probe % 2 ? positionOf(mesh, probe * 7)
                                      : vec3d((std::rand() % 200) / 10.0f, (std::rand() % 200) / 10.0f, 0.5f);
        // The expected set comes from testing each triangle's own box with inclusive bounds, under
        // the same key 3t that collect stores. Being sets, they would not show a triangle reported
        // twice.
        std::set<int> found, expected;
        MeshTools::findTrianglesAt(*root, point, collect, &found);
        for (int t = 0; t < count; ++t) {
            BoundingBox box;
            box.set(positionOf(mesh, 3 * t));
            for (int c = 1; c < 3; ++c) {
                box.min.minimize(positionOf(mesh, 3 * t + c));
                box.max.maximize(positionOf(mesh, 3 * t + c));
            }
            if (point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y &&
                point.z >= box.min.z && point.z <= box.max.z)
                expected.insert(3 * t);
        }
        EXPECT_EQ(found, expected) << "probe " << probe;
    }
}

TEST(MeshToolsTest, UnitCubeVolumeAndCentreOfMass) {
    MeshTools::Hull hull;
    const float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i) hull.positions[i] = vec3d(corners[i][0], corners[i][1], corners[i][2]);
    const short quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : quads) {
        // Each quad is split into 0 1 2 and 0 2 3, giving 12 triangles and 36 indices.
        for (int i : {0, 1, 2, 0, 2, 3}) hull.indices[hull.indexCount++] = q[i];
    }
    // The offset moves the centre, 0.5 + 10 = 10.5 in x and 0.5 - 1 = -0.5 in z, but leaves the
    // volume alone.
    hull.offset = vec3d(10, 0, -1);
    EXPECT_NEAR(MeshTools::computeVolume(hull), 1.0f, 1e-6f);
    const vec3d& centre = MeshTools::computeCenterOfMass(hull);
    EXPECT_NEAR(centre.x, 10.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, -0.5f, 1e-5f);

    // Wound inwards the volume is negative; under four triangles there is no centre.
    for (int i = 0; i < hull.indexCount; i += 3) std::swap(hull.indices[i + 1], hull.indices[i + 2]);
    EXPECT_NEAR(MeshTools::computeVolume(hull), -1.0f, 1e-6f);
    // Nine indices are three triangles, too few to close a solid. The result is then plain zero,
    // without the hull's offset added.
    hull.indexCount = 9;
    const vec3d& none = MeshTools::computeCenterOfMass(hull);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
}

TEST(MeshToolsTest, TransformMovesPositionsTurnsNormalsAndRebuildsBounds) {
    TestMesh mesh(VertexFormat::mesh, "m");
    loadText(mesh, unitCubeOBJ());
    matrix4d m;
    m.setRotationZ(90.0f);
    m.scale(3.0f);
    // Written after the scaling, so the shift stays 5 whatever scale does to this row.
    m.m[3][0] = 5.0f;
    MeshTools::transform(mesh, m);
    const BoundingBox& box = *mesh.bounds();
    // The cube spans 0 to 1 before the transform. A box merely grown from the old one would still
    // have min.x 0, so 2 shows that the bounds are started anew.
    EXPECT_NEAR(box.min.x, 2.0f, 1e-5f);  // x' = -3 y + 5 for a left-handed turn of 90 degrees
    EXPECT_NEAR(box.max.x, 5.0f, 1e-5f);
    EXPECT_NEAR(box.max.y, 3.0f, 1e-5f);
    EXPECT_NEAR(box.centre.z, 1.5f, 1e-5f);
    for (int i = 0; i < *mesh.vertexCountRef(); ++i) {
        const vec3d n = normalOf(mesh, i);
        EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-3f) << "normal scaled with the mesh";
    }
}
