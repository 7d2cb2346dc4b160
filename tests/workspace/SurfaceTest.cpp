// The room: its boxes and walls for the screen's aspect, its mesh, the look setters and the
// order of its draws.
#include "CountingRoomListener.h"
#include "FakeSurfaceBackend.h"
#include "render/Mesh.h"
#include "workspace/Surface.h"

#include <gtest/gtest.h>

#include <cmath>

using Surface = Workspace::Surface;

namespace {

void expectNear(const vec3d& a, const vec3d& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// The room the workspace builds for a back buffer of that aspect.
void buildRoom(Surface& room, float aspect) {
    // With a height of 10 centred on 3.1, z runs from -1.9 at the ceiling to 8.1 at the floor. The
    // last argument is the wall thickness.
    room.build(vec3d(10.0f * aspect, 10.0f, 10.0f), vec3d(0.0f, 0.0f, 3.1f), 1.0f);
}

}  // namespace

TEST(SurfaceTest, BoxesFitTheBackBufferAspect) {
    struct Row {
        float aspect;
        float width;
    } rows[] = {{16.0f / 9.0f, 17.7778f}, {4.0f / 3.0f, 13.3333f}};
    for (const Row& row : rows) {
        CountingRoomListener roomListener;
        Surface room(roomListener);
        buildRoom(room, row.aspect);
        const BoundingBox& inner = room.getInnerBox();
        const BoundingBox& outer = room.getOuterBox();
        EXPECT_NEAR(inner.getWidth(), row.width, 1e-3f);
        expectNear(inner.min, vec3d(-row.width / 2, -5.0f, -1.9f), "inner min");
        expectNear(inner.max, vec3d(row.width / 2, 5.0f, 8.1f), "inner max");
        expectNear(outer.min, inner.min - vec3d(0.5f, 0.5f, 0.5f), "outer min");
        expectNear(outer.max, inner.max + vec3d(0.5f, 0.5f, 0.5f), "outer max");
    }
}

TEST(SurfaceTest, SixWallsCloseTheRoom) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    buildRoom(room, 4.0f / 3.0f);
    const float w = 40.0f / 3.0f;
    const struct {
        vec3d centre, size;
        const char* name;
    } expected[] = {
        {vec3d(0, 0, 8.6f), vec3d(w + 2, 12, 1), "floor"},
        {vec3d(0, 0, -2.4f), vec3d(w + 2, 12, 1), "ceiling"},
        {vec3d(-w / 2 - 0.5f, 0, 3.1f), vec3d(1, 12, 12), "-x wall"},
        {vec3d(w / 2 + 0.5f, 0, 3.1f), vec3d(1, 12, 12), "+x wall"},
        {vec3d(0, -5.5f, 3.1f), vec3d(w + 2, 1, 12), "-y wall"},
        {vec3d(0, 5.5f, 3.1f), vec3d(w + 2, 1, 12), "+y wall"},
    };
    ASSERT_EQ(room.getWalls().getCount(), 6);
    int i = 0;
    for (auto* n = room.getWalls().first(); n; n = n->next, ++i) {
        expectNear(n->element->centre, expected[i].centre, expected[i].name);
        expectNear(n->element->size, expected[i].size, expected[i].name);
        ASSERT_EQ(n->element->shapes->geometries.getCount(), 1) << expected[i].name;
    }
}

TEST(SurfaceTest, MeshHasTheFloorFirstAndFacesInward) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    buildRoom(room, 16.0f / 9.0f);
    Mesh<Surface::Vertex> mesh(Surface::Vertex::format, "Room");
    room.buildMesh(mesh);
    ASSERT_EQ(mesh.getVertexCount(), 24);
    ASSERT_EQ(mesh.getIndexCount(), 36);
    const vec3d centre = room.getInnerBox().centre;
    for (int face = 0; face < 6; ++face) {
        vec3d middle;
        for (int v = 0; v < 4; ++v) middle = middle + mesh.vertex(face * 4 + v).getPosition() * 0.25f;
        const vec3d normal = *mesh.vertex(face * 4).normalPtr();
        // Every face looks at the room's centre.
        EXPECT_GT((centre - middle).dot(normal), 4.9f) << "face " << face;
    }
    for (int v = 0; v < 4; ++v) EXPECT_NEAR(mesh.vertex(v).getPosition().z, 8.1f, 1e-4f) << "floor vertex " << v;
}

TEST(SurfaceTest, UserTexturePathsResolve) {
    const String folder("C:\\Program Files\\Veldana\\");
    // A path is kept as it is when it starts with a drive, colon and slash, or with two slashes of
    // either kind. Other paths are appended to the folder unchanged, even "D:wall.bmp" and a
    // single leading backslash, which ends up doubled. An empty path stays empty instead of
    // becoming the folder.
    const struct {
        const char* path;
        const char* expected;
    } rows[] = {
        {"", ""},
        {"Textures\\wall.bmp", "C:\\Program Files\\Veldana\\Textures\\wall.bmp"},
        {"wall.bmp", "C:\\Program Files\\Veldana\\wall.bmp"},
        {"D:\\wall.bmp", "D:\\wall.bmp"},
        {"D:/pictures/wall.bmp", "D:/pictures/wall.bmp"},
        {"\\\\server\\share\\wall.bmp", "\\\\server\\share\\wall.bmp"},
        {"//server/share/wall.bmp", "//server/share/wall.bmp"},
        {"D:wall.bmp", "C:\\Program Files\\Veldana\\D:wall.bmp"},
        {"\\wall.bmp", "C:\\Program Files\\Veldana\\\\wall.bmp"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(Surface::resolveTexturePath(String(row.path), folder).c_str(), row.expected) << row.path;
    }
}

TEST(SurfaceTest, AtmosphereSetterChangesTheLookOnlyWhenItShould) {
    CountingRoomListener counter;
    Surface room(counter);
    const int& changes = counter.changes;

    const struct {
        int32_t index, force;
        bool accepted;
        int32_t shownAfter;
        int changesAfter;
        const char* what;
    } steps[] = {
        {3, 0, true, 3, 1, "a new look loads"},
        {3, 0, true, 3, 1, "the same look without force does nothing"},
        {3, 1, true, 3, 2, "force reloads it"},
        {-1, 1, false, 3, 2, "a negative index is refused"},
        {9, 1, false, 3, 2, "an index past the user look is refused"},
        {7, 0, true, 7, 3, "the last built-in look"},
        {8, 0, true, 8, 4, "the user look"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(room.setAtmosphere(step.index, step.force), step.accepted) << step.what;
        EXPECT_EQ(room.getAtmosphere(), step.shownAfter) << step.what;
        EXPECT_EQ(changes, step.changesAfter) << step.what;
    }
    EXPECT_STREQ(Surface::builtIn(4).name, "Ozean");
    EXPECT_EQ(Surface::builtIn(7).resourceId, 154u);
}

TEST(SurfaceTest, UserLookLoadsItsFilesAndScalesThem) {
    CountingRoomListener roomListener;
    Surface room(roomListener);
    room.setCustomWall("\\\\server\\share\\wall.bmp");
    room.setCustomFloor("");
    room.setWallRepeat(3);
    room.setSurfaceRepeat(5);
    room.setAtmosphere(8, 1);
    EXPECT_STREQ(room.getWallFile().c_str(), "\\\\server\\share\\wall.bmp");
    EXPECT_TRUE(room.getFloorFile().isEmpty());
    EXPECT_TRUE(room.getFloorTexture().isDefault());

    FakeSurfaceBackend backend;
    room.render(0);
    const std::vector<std::string> user = {"begin user", "room 6+10 scaled 3", "room 0+2 scaled 5", "end user"};
    EXPECT_EQ(backend.calls, user);

    // Built-in looks ignore the repeats.
    backend.calls.clear();
    room.setAtmosphere(1, 0);
    room.render(0);
    const std::vector<std::string> builtIn = {"begin built-in", "room 6+10", "room 0+2", "end built-in"};
    EXPECT_EQ(backend.calls, builtIn);
    EXPECT_TRUE(room.getWallFile().isEmpty());
}
