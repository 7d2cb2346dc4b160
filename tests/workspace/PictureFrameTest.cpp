// The picture frame: its mesh for a wallpaper's proportions, loading and its failures, the
// culled draw, and the idle view's pose that fits the picture's corners to the screen.
#include "FakeSurfaceBackend.h"
#include "../base/LogCapture.h"
#include "render/Frustum.h"
#include "render/Mesh.h"
#include "workspace/PictureFrame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The frame as the workspace hangs it: turned to face the +y wall, half size, near that wall.
matrix4d workspaceMatrix() {
    matrix4d m;
    m.setRotation(0.0f, 90.0f, 0.0f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m.m[r][c] *= 0.5f;
    m.m[3][0] = 0.0f;
    m.m[3][1] = 4.9f;
    m.m[3][2] = 2.7f;
    return m;
}

// A bitmap file header and info header only: enough for the size reader.
std::string bmpHeader(int32_t width, int32_t height) {
    std::string s = "BM";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](uint32_t v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    put32(54);
    put32(0);
    put32(54);
    put32(40);
    put32(uint32_t(width));
    put32(uint32_t(height));
    put16(1);
    put16(24);
    for (int i = 0; i < 6; ++i) put32(0);
    return s;
}

std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class PictureFrameTest : public ::testing::Test {
protected:
    void SetUp() override { PictureFrame::get().setMatrix(workspaceMatrix()); }
    void TearDown() override { PictureFrame::get().release(); }
    FakeSurfaceBackend backend;
};

}  // namespace

TEST_F(PictureFrameTest, FrameOfA1024By768Wallpaper) {
    PictureFrame& frame = PictureFrame::get();
    Mesh<PictureFrame::Vertex> mesh(PictureFrame::Vertex::format, "Picture Frame Mesh");
    frame.buildMesh(mesh, 0.75f);
    EXPECT_EQ(mesh.getVertexCount(), 260);
    EXPECT_EQ(mesh.getIndexCount(), 162 * 3);
    // Horizontal bars of 10.4615 and vertical ones of 7.9615: the frame is 2.5 wider than high.
    const BoundingBox* box = mesh.bounds();
    EXPECT_NEAR(box->getWidth() - box->getHeight(), 2.5f, 1e-3f);

    const std::string path = writeFile("wall1024.bmp", bmpHeader(1024, 768));
    ASSERT_TRUE(PictureFrame::isUsableWallpaper(path.c_str()));
    ASSERT_TRUE(frame.load(path.c_str()));
    EXPECT_EQ(frame.getVertexCount(), 260);
    EXPECT_EQ(frame.getTriangleCount(), 162);
    // The picture hangs upright on the wall: 5 x 3.75 in the plane y = 4.9, centred on (0, 2.7).
    const vec3d* c = frame.getCorners();
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].y, 4.9f, 1e-4f);
        minX = std::min(minX, c[i].x), maxX = std::max(maxX, c[i].x);
        minZ = std::min(minZ, c[i].z), maxZ = std::max(maxZ, c[i].z);
    }
    EXPECT_NEAR(maxX - minX, 5.0f, 1e-4f);
    EXPECT_NEAR(maxZ - minZ, 3.75f, 1e-4f);
    EXPECT_NEAR((maxZ + minZ) / 2, 2.7f, 1e-4f);

    // A second load builds nothing new.
    const vec3d first = c[0];
    frame.setMatrix(matrix4d());
    EXPECT_TRUE(frame.load(path.c_str()));
    EXPECT_NEAR(frame.getCorners()[0].y, first.y, 1e-6f);
    std::remove(path.c_str());
}

TEST_F(PictureFrameTest, UnusableWallpapersBuildNoFrame) {
    const struct {
        std::string name, bytes;
    } rows[] = {
        {"", ""},
        {"missing.bmp", ""},
        {"zerowidth.bmp", bmpHeader(0, 768)},
        {"zeroheight.bmp", bmpHeader(1024, 0)},
        {"unknown.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0')},
    };
    LogCapture log;
    for (const auto& row : rows) {
        std::string path;
        if (!row.name.empty()) path = row.bytes.empty() ? ::testing::TempDir() + row.name : writeFile(row.name, row.bytes);
        EXPECT_FALSE(PictureFrame::isUsableWallpaper(path.c_str())) << row.name;
        EXPECT_FALSE(PictureFrame::get().load(path.c_str())) << row.name;
        EXPECT_FALSE(PictureFrame::get().isLoaded()) << row.name;
        if (!row.bytes.empty()) std::remove(path.c_str());
    }
    // Nothing to draw, and a fresh native run has no wallpaper at all.
    PictureFrame::get().render(Frustum());
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_FALSE(PictureFrame::get().hasWallpaper());
}

TEST_F(PictureFrameTest, DrawsOnlyInsideTheViewAndKeepsLargePicturesLoadable) {
    const std::string path = writeFile("wall8k.bmp", bmpHeader(8192, 4096));
    backend.edge = 4096;
    LogCapture log;
    ASSERT_TRUE(PictureFrame::get().load(path.c_str()));
    EXPECT_NE(log.contains("scaled down"), false);

    PictureFrame& frame = PictureFrame::get();
    matrix4d view;
    view.setInverse(frame.getViewMatrix(45.0f, 1024, 768));
    matrix4d projection;
    projection.setPerspective(45.0f, 0.75f, 0.5f, 40.0f);
    Frustum seen, away;
    Frustum::fromMatrix(view * projection, seen);
    matrix4d turned;
    turned.setRotationY(180.0f);
    Frustum::fromMatrix(view * turned * projection, away);
    frame.render(away);
    EXPECT_TRUE(backend.calls.empty());
    frame.render(seen);
    EXPECT_EQ(backend.calls, std::vector<std::string>{"frame " + std::to_string(frame.getTriangleCount())});
    // The vertices already lie in the room; placing them again would turn the picture away.
    const matrix4d identity;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(backend.frameWorld.m[r][c], identity.m[r][c]) << r << "," << c;
    std::remove(path.c_str());
}

TEST_F(PictureFrameTest, IdleViewFitsThePictureToTheScreen) {
    const std::string path = writeFile("wall.bmp", bmpHeader(1024, 768));
    ASSERT_TRUE(PictureFrame::get().load(path.c_str()));
    const struct {
        uint32_t width, height;
    } screens[] = {{1024, 768}, {800, 600}, {640, 480}};
    for (const auto& screen : screens) {
        const float aspect = float(screen.height) / float(screen.width);
        const matrix4d& pose = PictureFrame::get().getViewMatrix(45.0f, screen.width, screen.height);
        // Looking at the +y wall with -z up.
        EXPECT_NEAR(pose.m[2][1], 1.0f, 1e-6f);
        EXPECT_NEAR(pose.m[1][2], -1.0f, 1e-6f);
        matrix4d view;
        view.setRigidInverse(pose);
        matrix4d projection;
        projection.setPerspective(45.0f, aspect, 0.5f, 40.0f);
        const matrix4d viewProjection = view * projection;
        float spanX = 0, spanY = 0;
        float lo[2] = {2, 2}, hi[2] = {-1, -1};
        for (int i = 0; i < 4; ++i) {
            const vec3d s = PictureFrame::get().getCorners()[i].project(viewProjection);
            EXPECT_GT(s.z, 0.0f);
            lo[0] = std::min(lo[0], s.x), hi[0] = std::max(hi[0], s.x);
            lo[1] = std::min(lo[1], s.y), hi[1] = std::max(hi[1], s.y);
        }
        spanX = hi[0] - lo[0];
        spanY = hi[1] - lo[1];
        // On a screen of the picture's proportions every corner is on screen, centred, and the
        // picture fills the screen.
        for (int a = 0; a < 2; ++a) {
            EXPECT_GE(lo[a], -1e-3f) << screen.width;
            EXPECT_LE(hi[a], 1.0f + 1e-3f) << screen.width;
            EXPECT_NEAR(lo[a] + hi[a], 1.0f, 1e-3f) << screen.width;
        }
        EXPECT_NEAR(std::max(spanX, spanY), 1.0f, 1e-3f) << screen.width;
    }
    std::remove(path.c_str());
}
