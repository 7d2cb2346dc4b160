/*
 * Checks how OBJ text becomes triangles before any welding: each corner gets its own vertex and
 * index, a doubled and placed position, its texture coordinate as read, and a flat normal. Faces
 * refer to v and vt records read before them, so the order of lines matters, and a face that
 * cannot be resolved is dropped with a trace line while parsing goes on. Most tests pass strings
 * through parseText; the last one goes through a FileArray and the resource loader.
 */
#include "MeshTestSupport.h"

#include "base/FileArray.h"
#include "base/LogCapture.h"
#include "ResourceIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
// Position and texture records match one to one, so corner n can be written n/n and its texture
// coordinate is half its doubled position.
const char* const kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
}

TEST(ObjParserTest, QuadBecomesTwoFannedTrianglesWithOneFlatNormal) {
    TestMesh mesh(VertexFormat::mesh, "m");
    EXPECT_EQ(parseText(mesh, std::string(kSquare) + "f 1/1 2/2 3/3 4/4\n"), 1);
    ASSERT_EQ(*mesh.vertexCountRef(), 6);
    ASSERT_EQ(*mesh.indexCountRef(), 6);
    const int corners[6] = {0, 1, 2, 0, 2, 3};  // fanned around corner 0
    const float xs[4] = {0, 2, 2, 0}, ys[4] = {0, 0, 2, 2};
    for (int i = 0; i < 6; ++i) {
        // Corners 0 and 2 belong to both triangles yet get a second vertex each; joining them is
        // left to weld.
        EXPECT_EQ(mesh.index(i), i);
        EXPECT_EQ(positionOf(mesh, i).x, xs[corners[i]]) << i;
        EXPECT_EQ(positionOf(mesh, i).y, ys[corners[i]]) << i;
        EXPECT_EQ(mesh.vertex(i).getTexCoord().x, xs[corners[i]] / 2) << i;
        EXPECT_NEAR(normalOf(mesh, i).z, 1.0f, 1e-4f) << i;
    }
    const BoundingBox& box = *mesh.bounds();
    EXPECT_EQ(box.max.x, 2.0f);
    EXPECT_EQ(box.centre.y, 1.0f);
}

TEST(ObjParserTest, NumbersAreDoubledAndPlacedTextureCoordinatesKeptAsRead) {
    TestMesh mesh(VertexFormat::mesh, "m");
    // The exact comparisons below hold because doubling a float loses nothing. The third number of
    // the vt record changes neither u nor v.
    parseText(mesh, "v -14.999996 85 85\nvt 1.061573 -0.06273 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n");
    ASSERT_EQ(*mesh.vertexCountRef(), 3);
    EXPECT_EQ(positionOf(mesh, 0).x, -29.999992f);
    EXPECT_EQ(positionOf(mesh, 0).y, 170.0f);
    EXPECT_EQ(positionOf(mesh, 0).z, 170.0f);
    EXPECT_EQ(mesh.vertex(0).getTexCoord().x, 1.061573f);
    EXPECT_EQ(mesh.vertex(0).getTexCoord().y, -0.06273f);

    // The icon block's load transform: a file vertex (x, y, z) lands at 2 (-0.002 z, -0.002 y, 0.0018 x).
    matrix4d icon(vec3d(0, 0, 0.9f), vec3d(0, -1, 0), vec3d(-1, 0, 0), vec3d());
    icon.scale(0.002f);
    TestMesh placed(VertexFormat::mesh, "Icon");
    parseText(placed, "v 10 20 30\nv 0 0 0\nv 0 1 0\nf 1 2 3\n", icon);
    // For (10, 20, 30): x = 2 x -0.002 x 30 = -0.12, y = 2 x -0.002 x 20 = -0.08, z = 2 x 0.0018 x
    // 10 = 0.036. The 0.0018 is the first axis' 0.9 times the scale 0.002.
    EXPECT_NEAR(positionOf(placed, 0).x, -0.12f, 1e-6f);
    EXPECT_NEAR(positionOf(placed, 0).y, -0.08f, 1e-6f);
    EXPECT_NEAR(positionOf(placed, 0).z, 0.036f, 1e-6f);
}

TEST(ObjParserTest, OnlyRecordsAtTheStartOfALineCount) {
    TestMesh mesh(VertexFormat::mesh, "m");
    // Each line of the first row holds a v or f that must not be taken for a position or a face,
    // vn included. The second row shows what is accepted: CRLF line ends, blanks before the
    // keyword, and a third index after the texture index.
    parseText(mesh,
              "# exported: v 5 5 5\ng Zylinder\nusemtl Mat\no name of f 1 2 3\nvn 0 0 1\n"
              "v 0 0 0\r\n  v 1 0 0\nv 0 1 0\nvt 0.5 0.5\nf 1/1/1 2/1/1 3/1/1\r\n");
    ASSERT_EQ(*mesh.vertexCountRef(), 3);
    EXPECT_EQ(positionOf(mesh, 1).x, 2.0f);  // the comment's numbers made no position
    EXPECT_EQ(positionOf(mesh, 2).y, 2.0f);
    EXPECT_EQ(mesh.vertex(2).getTexCoord().x, 0.5f);
}

TEST(ObjParserTest, NegativeIndicesCountBackFromTheLastRecord) {
    TestMesh mesh(VertexFormat::mesh, "m");
    // -4 of four records is the first and -2 the third, the corner (1, 1), which doubles to (2,
    // 2). Positions and texture coordinates are counted back separately.
    parseText(mesh, std::string(kSquare) + "f -4/-4 -3/-3 -2/-2\n");
    ASSERT_EQ(*mesh.vertexCountRef(), 3);
    EXPECT_EQ(positionOf(mesh, 2).x, 2.0f);
    EXPECT_EQ(positionOf(mesh, 2).y, 2.0f);
    EXPECT_EQ(mesh.vertex(2).getTexCoord().y, 1.0f);
}

// Damaged text: each row's face is left out (with one trace line per file) or read as stated,
// and nothing reads outside the records.
TEST(ObjParserTest, MalformedInputIsLeftOutSafely) {
    struct Case {
        const char* text;
        // Also the expected index count, since the parser makes one index per vertex.
        int vertices;
        const char* trace;  // expected in the log, or null for none
    };
    const std::string longNumber(40, '7');
    // Leading zeros keep the value at 3, a valid index, so this face is dropped for the length of
    // the number alone. An overlong coordinate, by contrast, is traced but its vertex and face
    // stay. These strings must outlive the table, which keeps pointers into them.
    const std::string longIndex = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 " + std::string(16, '0') + "3\n";
    const std::string longCoordinate = "v " + longNumber + " 1 1\nv 0 0 0\nv 0 1 0\nf 1 2 3\n";
    // Faces fail on index 0, on indices past the records read so far in either direction, on a
    // texture index without vt records, on a fourth index part, on text or a bare minus instead of
    // a number, and on fewer than three corners. An empty texture part, as in 1//1, is allowed,
    // and short or odd coordinates do not cost the face.
    const Case cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1/1/1 2/1 3/1\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf - 2 3\n", 0, "faces with missing or invalid indices"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", 3, nullptr},
        {longIndex.c_str(), 0, "faces with missing or invalid indices"},
        {longCoordinate.c_str(), 3, "numbers longer than 31 characters"},
        {"v 1 2\nv 0 0 0\nv 0 1 0\nf 1 2 3\n", 3, nullptr},
        {"v 1.5.5 --2 .5\nv 0 0 0\nv 0 1 0\nf 1 2 3", 3, nullptr},
        {"f 1 2 3\n", 0, "faces with missing or invalid indices"},
        {"v", 0, nullptr},
        {"f", 0, "faces with missing or invalid indices"},
    };
    for (const Case& c : cases) {
        // A new capture per row, so a trace from an earlier row cannot satisfy a later one.
        LogCapture log;
        TestMesh mesh(VertexFormat::mesh, "m");
        parseText(mesh, c.text);
        EXPECT_EQ(*mesh.vertexCountRef(), c.vertices) << c.text;
        EXPECT_EQ(*mesh.indexCountRef(), c.vertices) << c.text;
        if (c.trace) {
            EXPECT_TRUE(log.contains(c.trace)) << c.text;
        } else {
            EXPECT_EQ(log.lines(), "") << c.text;
        }
    }

    // What the short and the odd numbers read as.
    TestMesh mesh(VertexFormat::mesh, "m");
    // A bad number spoils just that coordinate. The record still counts, so the face's later
    // indices do not shift.
    parseText(mesh, "v 1 2\nv 1.5.5 --2 -.5\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(positionOf(mesh, 0).x, 2.0f);
    EXPECT_EQ(positionOf(mesh, 0).y, 4.0f);
    EXPECT_EQ(positionOf(mesh, 0).z, 0.0f);  // missing number
    EXPECT_EQ(positionOf(mesh, 1).x, 3.0f);  // longest valid start 1.5
    EXPECT_EQ(positionOf(mesh, 1).y, 0.0f);  // no valid start
    EXPECT_EQ(positionOf(mesh, 1).z, -1.0f);
}

TEST(ObjParserTest, ReadsTheWholeFileAndIgnoresEmptyOnes) {
    const std::string text = std::string(kSquare) + "f 1/1 2/2 3/3\n";
    std::vector<char> bytes(text.begin(), text.end());
    // The vector has no terminating zero, so the size passed here is what marks the end of the
    // text.
    FileArray file(bytes.data(), static_cast<int>(bytes.size()), false);
    TestMesh mesh(VertexFormat::mesh, "m");
    EXPECT_EQ(MeshTools::parseOBJ(file, mesh, matrix4d()), 1);
    EXPECT_EQ(*mesh.vertexCountRef(), 3);

    FileArray empty(nullptr, 0, false);
    TestMesh untouched(VertexFormat::mesh, "m");
    EXPECT_EQ(MeshTools::parseOBJ(empty, untouched, matrix4d()), 0);
    EXPECT_EQ(*untouched.vertexCountRef(), 0);

    // Natively there are no resources: the mesh stays as it was.
    MeshTools::loadOBJ(untouched, IDR_MESH_ICON_BLOCK, matrix4d());
    EXPECT_EQ(*untouched.vertexCountRef(), 0);
}
