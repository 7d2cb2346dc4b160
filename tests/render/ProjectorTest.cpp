#include "render/Projector.h"

#include "base/OrientedBox.h"
#include "render/LightProjector.h"
#include "render/Mirror.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The box of the fit tests: centre (1, 2, 3), unit axes, half sizes 1, 2 and 0.5; the light
// straight above it (the room's up is -z).
OrientedBox testBox() {
    OrientedBox box;
    box.centre.set(1, 2, 3);
    box.halfSize[0] = 1;
    box.halfSize[1] = 2;
    box.halfSize[2] = 0.5f;
    return box;
}
const vec3d kLightAbove(0, 0, -1);

// (x, y, z, 1) x m with the division by w.
void project(const vec3d& p, const matrix4d& m, float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
}

}  // namespace

TEST(ProjectorTest, FitToAnAxisAlignedBox) {
    Projector p;
    Projector::fitToBox(testBox(), p, 10, -0.75f, 100, 0, kLightAbove);
    ASSERT_EQ(p.frustum.count, 6);
    // Normals -L, L, u, v, -u, -v with u = (0, -1, 0), v = (-1, 0, 0); the side planes pass
    // through the outermost corners, the near plane 0.75 from the centre toward the light
    // (z grows downward), the far plane 100 below it.
    struct Row {
        float nx, ny, nz, d;
    } rows[] = {{0, 0, 1, 2.25f}, {0, 0, -1, -103}, {0, -1, 0, -4}, {-1, 0, 0, -2}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(p.frustum.planes[i].normal.x, rows[i].nx) << i;
        EXPECT_FLOAT_EQ(p.frustum.planes[i].normal.y, rows[i].ny) << i;
        EXPECT_FLOAT_EQ(p.frustum.planes[i].normal.z, rows[i].nz) << i;
        EXPECT_FLOAT_EQ(p.frustum.planes[i].d, rows[i].d) << i;
    }
    // The pose looks down the light from 10 units above the centre.
    EXPECT_FLOAT_EQ(p.pose.m[2][2], 1.0f);
    EXPECT_FLOAT_EQ(p.pose.m[3][2], -7.0f);
    // Width 4 and height 2 with their signs kept; depth 1 maps to 0 and depth 110 to 1.
    EXPECT_FLOAT_EQ(p.projection.m[0][0], -0.5f);
    EXPECT_FLOAT_EQ(p.projection.m[1][1], -1.0f);
    for (float depth : {1.0f, 110.0f}) {
        const float z = depth * p.projection.m[2][2] + p.projection.m[3][2];
        EXPECT_NEAR(z, depth == 1.0f ? 0.0f : 1.0f, 1e-6f);
    }
    // Every corner of the box lands on the edge of the projector's clip square.
    p.updateView();
    const matrix4d viewProjection = p.view * p.projection;
    for (int k = 0; k < 8; ++k) {
        float c[4];
        project(testBox().getCorner(k), viewProjection, c);
        EXPECT_NEAR(std::fabs(c[0]), 1.0f, 1e-5f) << k;
        EXPECT_NEAR(std::fabs(c[1]), 1.0f, 1e-5f) << k;
        EXPECT_GT(c[2], 0.0f);
        EXPECT_LT(c[2], 1.0f);
    }
}

// A light along the box's first axis makes its cross product vanish; the fit then takes the
// next axis and stays finite.
TEST(ProjectorTest, FitWithTheLightAlongTheFirstAxisStaysFinite) {
    Projector p;
    OrientedBox box = testBox();
    Projector::fitToBox(box, p, 10, -0.75f, 100, 0, vec3d(1, 0, 0));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(p.projection.m[r][c])) << r << c;
    EXPECT_NE(p.projection.m[0][0], 0.0f);
    EXPECT_NE(p.projection.m[1][1], 0.0f);
}

// The texture matrix carries a camera-space position to projected texture coordinates: the
// point under the projector's centre maps to (0.5, 0.5), a corner of its square to (1, 0).
TEST(ProjectorTest, TextureMatrixMapsTheCentreToTheMiddle) {
    Projector p;
    Projector::fitToBox(testBox(), p, 10, -0.75f, 100, 0, kLightAbove);
    matrix4d cameraView;
    cameraView.setRotation(30, -20, 10);
    cameraView.m[3][0] = 4;
    cameraView.m[3][1] = -2;
    cameraView.m[3][2] = 9;
    p.updateTextureMatrix(cameraView);
    struct Row {
        vec3d world;
        float u, v;
    } rows[] = {{vec3d(1, 2, 3), 0.5f, 0.5f}, {vec3d(1, 2, 20), 0.5f, 0.5f}, {vec3d(2, 4, 3), 1.0f, 0.0f}};
    for (const Row& r : rows) {
        float t[4];
        project(r.world.transform(cameraView), p.textureMatrix, t);
        EXPECT_NEAR(t[0] / t[2], r.u, 1e-4f);
        EXPECT_NEAR(t[1] / t[2], r.v, 1e-4f);
    }
}

TEST(ProjectorTest, FootprintStatesAndDisabledProjector) {
    Projector p;
    const matrix4d view;
    EXPECT_EQ(p.footprintChange, 1);
    const int expected[] = {2, 0, 0};
    for (int state : expected) {
        p.updateTextureMatrix(view);
        EXPECT_EQ(p.footprintChange, state);
    }
    p.footprintChange = 1;
    p.disabled = 1;
    p.textureMatrix.m[0][0] = 7.0f;
    p.updateTextureMatrix(view);
    EXPECT_EQ(p.footprintChange, 1);
    EXPECT_EQ(p.textureMatrix.m[0][0], 7.0f);
}

TEST(ProjectorTest, IntensityToTextureFactor) {
    struct Row {
        float intensity;
        uint32_t factor;
    } rows[] = {{1.0f, 0x00FFFFFFu}, {0.0f, 0u}, {0.5f, 0x007F7F7Fu}, {0.28f, 0x00474747u}};
    for (const Row& r : rows) EXPECT_EQ(Projector::textureFactor(r.intensity), r.factor) << r.intensity;
}

TEST(ProjectorTest, DirectionRows) {
    Projector p;
    p.setDirection(vec3d(0, 0, 1));
    EXPECT_FLOAT_EQ(p.pose.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(p.pose.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(p.pose.m[2][2], 1.0f);
    // Along y there is no up left: the second row stays zero.
    p.setDirection(vec3d(0, 1, 0));
    EXPECT_EQ(p.pose.m[1][0], 0.0f);
    EXPECT_EQ(p.pose.m[1][1], 0.0f);
    EXPECT_EQ(p.pose.m[1][2], 0.0f);
    // updateView inverts the pose.
    p.setDirection(vec3d(0.6f, 0, 0.8f));
    p.pose.m[3][0] = 5;
    p.updateView();
    const matrix4d product = p.pose * p.view;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1.0f : 0.0f, 1e-6f);
}

TEST(ProjectorTest, Registry) {
    const int before = Projector::registry().getCount();
    Projector a, b, c;
    Projector::registerProjector(&a);
    Projector::registerProjector(&b);
    Projector::registerProjector(&a);
    Projector::unregisterProjector(&a);
    Projector::unregisterProjector(&c);
    ASSERT_EQ(Projector::registry().getCount(), before + 2);
    auto* n = Projector::registry().first();
    for (int i = 0; i < before; ++i) n = n->next;
    EXPECT_EQ(n->element, &b);
    EXPECT_EQ(n->next->element, &a);
    Projector::unregisterProjector(&a);
    Projector::unregisterProjector(&b);
    {
        LightProjector light(vec3d(0, 0, -10), vec3d(0, 0, 1), 60, 0.8f);
        EXPECT_EQ(Projector::registry().getCount(), before + 1);
        EXPECT_EQ(light.srcBlend, Projector::kBlendSrcColor);
        EXPECT_FLOAT_EQ(light.pose.m[3][2], -10.0f);
    }
    EXPECT_EQ(Projector::registry().getCount(), before);
}

TEST(MirrorTest, ReflectedPlane) {
    Mirror mirror;
    Plane plane;
    plane.setDistance(plane, 2.0f);
    mirror.set(plane);
    EXPECT_FLOAT_EQ(mirror.reflectedPlane.d, -2.0f);
    EXPECT_FLOAT_EQ(mirror.reflectedPlane.point.y, -2.0f);
    EXPECT_FLOAT_EQ(mirror.reflectedPlane.normal.y, 1.0f);
}
