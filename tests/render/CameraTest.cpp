/*
 * Pins down the matrices, the orientation and the eased moves of Camera, along with the defaults
 * of Light and Material. The projection is built from CD3D's static back buffer size, which
 * BackBuffer overrides for one scope, and is passed to the device, where FakeBackend records it. A
 * move takes two calls: moveTo sets the start, then stepMove is repeated with the same target and
 * offsets until it returns false.
 */
#include "render/Camera.h"

#include "FakeBackend.h"
#include "render/CD3D.h"
#include "render/Light.h"
#include "render/Material.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets the static back buffer size for one scope and puts the old one back on exit. It must be
// created before setProjection, which reads the size at the time of the call.
class BackBuffer {
public:
    BackBuffer(uint32_t w, uint32_t h) : oldW(CD3D::backBufferWidth), oldH(CD3D::backBufferHeight) {
        CD3D::backBufferWidth = w;
        CD3D::backBufferHeight = h;
    }
    ~BackBuffer() {
        CD3D::backBufferWidth = oldW;
        CD3D::backBufferHeight = oldH;
    }

private:
    uint32_t oldW, oldH;
};

// Builds a pose in Direct3D's row-vector layout: rows 0 to 2 hold the right, up and forward axes,
// and row 3 the position.
matrix4d poseAt(float x, float y, float z, float yawDegrees) {
    matrix4d pose;
    pose.setRotationY(yawDegrees);
    pose.m[3][0] = x;
    pose.m[3][1] = y;
    pose.m[3][2] = z;
    return pose;
}

}  // namespace

TEST(CameraTest, ProjectionOfAnEightHundredBySixHundredBackBuffer) {
    FakeBackend backend;
    BackBuffer size(800, 600);
    Camera camera;
    camera.setProjection();
    // The 70 degree field of view is vertical: 1 / tan(35 degrees) = 1.428148. The horizontal
    // scale is that times 600 / 800, which gives 1.071111.
    EXPECT_FLOAT_EQ(camera.projection.m[1][1], 1.4281480f);
    EXPECT_FLOAT_EQ(camera.projection.m[0][0], 1.0711110f);
    // This is far / (far - near) with near 0.5 and far 3762. Together with m[3][2] it maps z = 0.5
    // to depth 0.
    EXPECT_FLOAT_EQ(camera.projection.m[2][2], 3762.0f / 3761.5f);
    EXPECT_NEAR(camera.projection.m[2][2], 1.0001329f, 1e-7f);
    EXPECT_FLOAT_EQ(camera.projection.m[3][2], -camera.projection.m[2][2] * 0.5f);
    EXPECT_EQ(camera.projection.m[2][3], 1.0f);
    EXPECT_EQ(camera.projection.m[3][3], 0.0f);
    EXPECT_EQ(backend.lastTransformState, RenderBackend::kTransformProjection);
    EXPECT_EQ(backend.lastTransform.m[1][1], camera.projection.m[1][1]);
    // The frustum follows: its near plane is z = 0.5 in front of the untransformed camera.
    ASSERT_EQ(camera.frustum.count, 6);
    EXPECT_NEAR(camera.frustum.planes[0].normal.z, 1.0f, 1e-6f);
    // A positive d with a normal along +z means a plane is stored as dot(normal, point) = d; the
    // opposite sign convention would give -0.5.
    EXPECT_NEAR(camera.frustum.planes[0].d, 0.5f, 1e-4f);
}

TEST(CameraTest, EmptyBackBufferKeepsTheProjectionFinite) {
    FakeBackend backend;
    // A zero in either dimension, or in both, would make a plain aspect division produce infinity
    // or NaN.
    for (auto wh : {std::pair<uint32_t, uint32_t>{0, 0}, {0, 600}, {800, 0}}) {
        BackBuffer size(wh.first, wh.second);
        Camera camera;
        camera.setProjection();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(std::isfinite(camera.projection.m[r][c])) << wh.first << "x" << wh.second;
        // The frustum is derived from the projection, so a bad value there would spread into the
        // planes and upset culling.
        for (int i = 0; i < camera.frustum.count; ++i)
            EXPECT_TRUE(std::isfinite(camera.frustum.planes[i].d));
    }
}

TEST(CameraTest, OrientationFromAnglesAndFromDirection) {
    FakeBackend backend;
    Camera camera;
    // The position has to be set before setOrientation, which works it into the view matrix's
    // translation.
    camera.position.set(1, 2, 3);
    camera.setOrientation(nullptr, nullptr);  // all angles 0: the identity axes
    EXPECT_FLOAT_EQ(camera.forward.z, 1.0f);
    EXPECT_FLOAT_EQ(camera.up.y, 1.0f);
    EXPECT_FLOAT_EQ(camera.right.x, 1.0f);
    // The view translation moves the eye to the origin.
    EXPECT_FLOAT_EQ(camera.view.m[3][0], -1.0f);
    EXPECT_FLOAT_EQ(camera.view.m[3][2], -3.0f);
    EXPECT_EQ(backend.lastTransformState, RenderBackend::kTransformView);

    const vec3d along(1, 0, 0), upHint(0, 1, 0);
    camera.setOrientation(&along, &upHint);
    EXPECT_NEAR(camera.forward.x, 1.0f, 1e-6f);
    EXPECT_NEAR(camera.right.z, -1.0f, 1e-3f);  // looking along +x, right is -z (left-handed)
    EXPECT_NEAR(camera.up.y, 1.0f, 1e-3f);
}

TEST(CameraTest, FirstMoveJumpsLaterMovesEaseIn85Steps) {
    FakeBackend backend;
    Camera camera;
    // The offset is local to the pose: -5 along its forward axis, which is five units behind it.
    const vec3d none, base(0, 0, 0), offset(0, 0, -5);
    camera.moveTo(poseAt(10, 0, 0, 0), offset, base, none);
    EXPECT_FLOAT_EQ(camera.position.x, 10.0f);  // a fresh camera jumps
    EXPECT_FLOAT_EQ(camera.position.z, -5.0f);

    // A 90 degree yaw turns forward to +x, so the camera ends at x = -20 - 5 = -25, with y and z
    // staying at 4 and 30.
    const matrix4d target = poseAt(-20, 4, 30, 90);
    camera.moveTo(target, offset, base, none);
    EXPECT_FLOAT_EQ(camera.position.x, 10.0f);  // a later move starts where the camera is

    // The first step shows the start pose.
    ASSERT_TRUE(camera.stepMove(target, offset, base, none, 0.012f));
    EXPECT_NEAR(camera.position.x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera.moveProgress, 0.012f);

    // The local offset follows the target pose's axes: forward of a 90 degree turn is +x.
    const vec3d end(target.m[3][0] + target.m[2][0] * -5.0f, target.m[3][1] + target.m[2][1] * -5.0f,
                    target.m[3][2] + target.m[2][2] * -5.0f);
    EXPECT_NEAR(end.x, -25.0f, 1e-4f);
    // Starts at 1 to count the step already made above. Step n shows progress (n - 1) * 0.012:
    // step 84 shows 0.996, and step 85 would show 1.008, which is capped at 1 and lands exactly on
    // the end. The next call returns false.
    int steps = 1;
    while (camera.stepMove(target, offset, base, none, 0.012f)) {
        ++steps;
        // Stops the test if the move never finishes.
        ASSERT_LE(steps, 200);
        const bool there = camera.position.x == end.x && camera.position.y == end.y &&
                           camera.position.z == end.z;
        EXPECT_EQ(there, steps == 85) << "step " << steps;
    }
    EXPECT_EQ(steps, 85);
    EXPECT_EQ(camera.moveProgress, 1.0f);
    // At the target the move reports false and changes nothing.
    const vec3d before = camera.position;
    EXPECT_FALSE(camera.stepMove(target, offset, base, none, 0.012f));
    EXPECT_EQ(camera.position.x, before.x);
    EXPECT_NEAR(camera.forward.x, 1.0f, 1e-3f);
}

TEST(CameraTest, LightMaterialAndFogDefaults) {
    Light light;
    light.position.set(0, 1, 0);
    const vec3d d = light.getDirection();
    // A light placed above the origin shines downwards, so the direction has the opposite sign to
    // the position.
    EXPECT_EQ(d.y, -1.0f);
    EXPECT_FLOAT_EQ(light.ambient.r, 0.3f);
    EXPECT_FLOAT_EQ(light.ambient.a, 1.0f);

    Material material;
    EXPECT_FLOAT_EQ(material.diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(material.ambient.b, 0.6f);
    EXPECT_FLOAT_EQ(material.ambient.a, 1.0f);
    EXPECT_FLOAT_EQ(material.specular.a, 0.0f);

    Camera camera;
    EXPECT_EQ(camera.fogColour.value, 0xFF7F7F7Fu);
    EXPECT_FLOAT_EQ(camera.viewDistance, 1800.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 70.0f);
}

// A move to the pose the camera already has (the start-up's move to the view it stands at) is
// done at once; a move that only turns the camera still eases.
TEST(CameraTest, AMoveThatGoesNowhereIsDoneAtOnce) {
    FakeBackend backend;
    const vec3d none, base(0, 0, 0);
    struct Row {
        float yaw;
        bool flies;
        const char* what;
    } rows[] = {{0.0f, false, "same pose"}, {30.0f, true, "turn in place"}};
    for (const Row& row : rows) {
        Camera camera;
        const matrix4d start = poseAt(10, 2, -5, 0);
        camera.moveTo(start, none, base, none);
        // The axes are set by hand to match the start pose, so in the first row the second moveTo
        // finds neither position nor direction changed.
        camera.forward = vec3d(start.m[2][0], start.m[2][1], start.m[2][2]);
        camera.up = vec3d(start.m[1][0], start.m[1][1], start.m[1][2]);
        const matrix4d target = poseAt(10, 2, -5, row.yaw);
        camera.moveTo(target, none, base, none);
        int steps = 0;
        while (camera.stepMove(target, none, base, none, 0.012f) && steps < 200) ++steps;
        // Zero steps means the very first stepMove returned false. The 30 degree row keeps the
        // position but must still ease, so comparing positions alone would not be enough.
        EXPECT_EQ(steps > 0, row.flies) << row.what;
        EXPECT_EQ(camera.moveProgress, 1.0f) << row.what;
    }
}
