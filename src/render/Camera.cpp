// The engine camera. Matrices are in Direct3D's row-vector convention (see matrix4d.h).
#include "render/Camera.h"

#include "render/CD3D.h"
#include "render/RenderBackend.h"

#include <cmath>

namespace {

// The per-frame step factor; it stays 1, so a move counts frames.
constexpr float kFrameFactor = 1.0f;

// The 1 in row 2, column 3 copies view-space z into w for the perspective divide. setProjection
// rewrites four other elements and relies on this one staying as it is set here.
matrix4d initialProjection() {
    matrix4d m;
    m.set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    return m;
}

}  // namespace

Camera::Camera()
    : viewDistance(1800.0f),
      yaw(0.0f),
      pitch(0.0f),
      roll(0.0f),
      fieldOfView(70.0f),
      fogEnabled(0),
      fogStart(0.0f),
      fogEnd(1800.0f),
      fogColour(255, 127, 127, 127),
      mipLodBias(0.0f),
      projection(initialProjection()),
      moveProgress(0.0f) {}

Camera& Camera::get() {
    static Camera camera;
    return camera;
}

void Camera::setProjection() {
    // The factor is pi / 360, which halves the angle and turns it into radians: 70 degrees become
    // about 0.611, and yScale, the cotangent, about 1.43.
    const float half = static_cast<float>(fieldOfView * 0.008726646192371845);
    const float farPlane = static_cast<float>(viewDistance * 1.0900000333786 + viewDistance);
    const float yScale = static_cast<float>(std::cos(half)) / static_cast<float>(std::sin(half));
    // A back buffer of no width or height (a minimised window) keeps the projection finite.
    const uint32_t w = CD3D::backBufferWidth, h = CD3D::backBufferHeight;
    // Height over width, so that x is scaled down on a wide buffer: 1600 by 900 gives 0.5625.
    const float ratio = (w == 0 || h == 0) ? 1.0f : static_cast<float>(h) / static_cast<float>(w);
    projection.m[0][0] = ratio * yScale;
    projection.m[1][1] = yScale;
    // Together with the next line this maps depth to 0 at kNearPlane and to 1 at farPlane after
    // the divide by z.
    projection.m[2][2] = farPlane / (farPlane - kNearPlane);
    projection.m[3][2] = -projection.m[2][2] * kNearPlane;
    viewProjection = view * projection;
    Frustum::fromMatrix(viewProjection, frustum);
    RenderBackend::current().setTransform(RenderBackend::kTransformProjection, projection);
}

void Camera::setOrientation(const vec3d* direction, const vec3d* upHint) {
    if (direction) {
        const vec3d d = *direction;
        // Up cross direction gives right: direction (0, 0, 1) with the default up (0, 1, 0) yields
        // (1, 0, 0). The hint must not be parallel to the direction, or the product has no length
        // to normalise. The direction itself goes into view unscaled, so it has to arrive with
        // unit length.
        vec3d r = (upHint ? *upHint : vec3d(0.0f, 1.0f, 0.0f)).cross(d);
        r.normalize();
        vec3d u = d.cross(r);
        u.normalize();
        const vec3d axes[3] = {r, u, d};
        // The axes fill the columns, not the rows, because view turns world space into camera
        // space and so holds the transpose of the camera's rotation.
        for (int c = 0; c < 3; ++c) {
            view.m[0][c] = axes[c].x;
            view.m[1][c] = axes[c].y;
            view.m[2][c] = axes[c].z;
        }
    } else {
        // Degrees to radians. Three zero angles give the identity; a yaw of 90 alone gives the
        // forward axis (-1, 0, 0).
        const float a = static_cast<float>(yaw * 0.017453292f);
        const float b = static_cast<float>(pitch * 0.017453292f);
        const float c = static_cast<float>(roll * 0.017453292f);
        const float sa = static_cast<float>(std::sin(a)), ca = static_cast<float>(std::cos(a));
        const float sb = static_cast<float>(std::sin(b)), cb = static_cast<float>(std::cos(b));
        const float sc = static_cast<float>(std::sin(c)), cc = static_cast<float>(std::cos(c));
        view.m[0][0] = ca * cc - sb * sa * sc;
        view.m[0][1] = cc * sb * sa + ca * sc;
        view.m[0][2] = -sa * cb;
        view.m[1][0] = -sc * cb;
        view.m[1][1] = cc * cb;
        view.m[1][2] = sb;
        view.m[2][0] = sa * cc + sc * sb * ca;
        view.m[2][1] = sa * sc - cc * sb * ca;
        view.m[2][2] = ca * cb;
    }
    // Only the rotation part has changed so far; the translation, frustum and device still belong
    // to the old axes until this call.
    update();
}

void Camera::copyAxes() {
    forward.set(view.m[0][2], view.m[1][2], view.m[2][2]);
    up.set(view.m[0][1], view.m[1][1], view.m[2][1]);
    right.set(view.m[0][0], view.m[1][0], view.m[2][0]);
}

void Camera::update() {
    copyAxes();
    // The translation has to be in place before the product below, since both viewProjection and
    // the culling frustum are derived from it.
    view.setViewTranslation(position);
    viewProjection = view * projection;
    Frustum::fromMatrix(viewProjection, frustum);
    RenderBackend::current().setTransform(RenderBackend::kTransformView, view);
}

// This is the camera's pose in the world, built from the axes and position, and not the member
// view, which maps the other way. The next call overwrites the matrix behind the reference.
const matrix4d& Camera::getViewMatrix() const {
    static matrix4d pose;
    pose = matrix4d(right, up, forward, position);
    return pose;
}

// extraOffset is added along the world axes, localOffset along the rows of pose: (0, 0, -10) lies
// ten lengths of row 2 behind the pose's position.
vec3d Camera::targetOf(const matrix4d& pose, const vec3d& localOffset, const vec3d& extraOffset) {
    auto row = [&pose](int i) { return vec3d(pose.m[i][0], pose.m[i][1], pose.m[i][2]); };
    return row(3) + extraOffset + row(0) * localOffset.x + row(1) * localOffset.y +
           row(2) * localOffset.z;
}

void Camera::moveTo(const matrix4d& pose, const vec3d& localOffset, const vec3d& base,
                    const vec3d& extraOffset) {
    const vec3d target = targetOf(pose, localOffset, extraOffset);
    // With the jump taken, the start computed below already equals the target, and only the
    // orientation is left to blend.
    if (moveStart.x == 0.0f && moveStart.y == 0.0f && moveStart.z == 0.0f) position = target;
    moveProgress = 0.0f;
    // Kept relative to base because stepMove adds the base it is given: when the base travels
    // during the move, the starting point travels with it.
    moveStart = position - base;
    startForward = forward;
    startUp = up;
}

bool Camera::stepMove(const matrix4d& pose, const vec3d& localOffset, const vec3d& base,
                      const vec3d& extraOffset, float speed) {
    const vec3d target = targetOf(pose, localOffset, extraOffset);
    // The exact comparison can succeed because a step at progress 1 has c = 1 and so puts position
    // on the target itself. If the target moves after that, the test fails and the next step
    // places the camera on it again.
    if (moveProgress == 1.0f && position.x == target.x && position.y == target.y &&
        position.z == target.z)
        return false;
    // A move that starts where it ends (the start-up's move to the view the camera already shows)
    // is done at once: flying it would draw some 85 frames of the same picture at full speed.
    if (moveProgress == 0.0f && isStillMove(moveStart + base, target, pose)) {
        moveProgress = 1.0f;
        position = target;
        return false;
    }
    // Equals (1 - cos(pi x progress)) / 2, taken before progress advances. At speed 0.25 the steps
    // use 0, 0.146, 0.5, 0.854 and 1, and the sixth call returns false.
    const float c =
        static_cast<float>((1.0 - std::sin((moveProgress + 0.5) * 3.1415927410125732)) * 0.5);
    moveProgress += kFrameFactor * speed;
    if (moveProgress > 1.0f) moveProgress = 1.0f;
    position = (moveStart + base) * (1.0f - c) + target * c;
    const vec3d poseForward(pose.m[2][0], pose.m[2][1], pose.m[2][2]);
    const vec3d poseUp(pose.m[1][0], pose.m[1][1], pose.m[1][2]);
    forward = startForward * (1.0f - c) + poseForward * c;
    up = startUp * (1.0f - c) + poseUp * c;
    vec3d direction = forward;
    direction.normalize();
    const vec3d upHint = up;
    // Builds perpendicular unit axes from the blend; its update then replaces the blended forward
    // and up with them.
    setOrientation(&direction, &upHint);
    return true;
}

bool Camera::isStillMove(const vec3d& start, const vec3d& target, const matrix4d& pose) const {
    auto near = [](const vec3d& a, const vec3d& b, float tolerance) {
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
               std::fabs(a.z - b.z) <= tolerance;
    };
    auto unit = [](vec3d v) {
        v.normalize();
        return v;
    };
    // The position tolerance grows with the coordinates, as float rounding does: a target of
    // (1000, 0, 500) allows about 0.015 per axis. The added 1 keeps it above zero at the origin.
    const float scale = std::fabs(target.x) + std::fabs(target.y) + std::fabs(target.z) + 1.0f;
    const vec3d poseForward(pose.m[2][0], pose.m[2][1], pose.m[2][2]);
    const vec3d poseUp(pose.m[1][0], pose.m[1][1], pose.m[1][2]);
    return near(start, target, 1e-5f * scale) && near(unit(startForward), unit(poseForward), 1e-5f) &&
           near(unit(startUp), unit(poseUp), 1e-5f);
}

// fogEnabled keeps its value, so the setting is still known when fog is wanted again.
void Camera::suspendFog(int keep) {
    if (fogEnabled && keep == 0) RenderBackend::current().setRangeFog(false);
}
