// Central grab test, scaling, the room check, the upright blend.
#include "workspace/IconMotion.h"

#include "workspace/IconRecord.h"

#include <algorithm>
#include <cmath>

namespace {

// Decides grabs, sizes, rest and room exits from plain values, and turns an icon upright over
// several frames. The blend keeps its two end poses and its progress between calls: start() sets
// them, and each step() returns one pose and then advances. Between the ends a pose goes from
// matrix to quaternion, through slerp, and back to a matrix, while the position is mixed
// separately. The two conversions must keep the same sign and index convention, or blended
// rotations would turn the wrong way.
struct Quaternion {
    float x, y, z, w;
};

Quaternion fromMatrix(const matrix4d& matrix) {
    const auto& m = matrix.m;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    Quaternion q;
    // Each branch divides by four times the component it takes from the diagonal, so the choice
    // keeps that divisor away from zero. A half turn about x has the diagonal 1, -1, -1 and trace
    // -1: the second branch gets s = 4 and x = 1, where the first would divide by zero.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[2][1] - m[1][2]) / s, (m[0][2] - m[2][0]) / s, (m[1][0] - m[0][1]) / s, 0.25f * s};
    } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[2][1] - m[1][2]) / s};
    } else if (m[1][1] > m[2][2]) {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[0][2] - m[2][0]) / s};
    } else {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[1][0] - m[0][1]) / s};
    }
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// The inverse of fromMatrix: the same index convention, so the pair round-trips.
void toMatrix(const Quaternion& q, matrix4d& m) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m.m[0][0] = 1 - 2 * (y * y + z * z);
    m.m[0][1] = 2 * (x * y - z * w);
    m.m[0][2] = 2 * (x * z + y * w);
    m.m[1][0] = 2 * (x * y + z * w);
    m.m[1][1] = 1 - 2 * (x * x + z * z);
    m.m[1][2] = 2 * (y * z - x * w);
    m.m[2][0] = 2 * (x * z - y * w);
    m.m[2][1] = 2 * (y * z + x * w);
    m.m[2][2] = 1 - 2 * (x * x + y * y);
    // Row 3's first three elements, the position, are left alone; interpolate fills them in
    // afterwards.
    m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0f;
    m.m[3][3] = 1.0f;
}

Quaternion slerp(Quaternion a, Quaternion b, float s) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation. Flipping one end when the dot product is negative selects
    // the shorter way round.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // For nearly equal rotations sinTheta approaches zero, so linear weights replace the division;
    // the normalisation below restores unit length.
    if (dot > 0.9995f) {
        wa = 1.0f - s;
        wb = s;
    } else {
        const float theta = std::acos(std::min(1.0f, dot));
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - s) * theta) / sinTheta;
        wb = std::sin(s * theta) / sinTheta;
    }
    Quaternion q = {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                    wa * a.w + wb * b.w};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

}  // namespace

bool Workspace::IconMotion::isCentralHit(const OrientedBox& box, const vec3d& eye,
                                         const vec3d& direction) {
    OrientedBox central = box;
    // The third half size stays, so both boxes share their faces along that axis. A ray entering
    // there through the central part gives equal distances; one entering through a side reaches
    // the smaller box later or misses it.
    central.halfSize[0] *= kCentralArea;
    central.halfSize[1] *= kCentralArea;
    float d1 = 0.0f, d2 = 0.0f;
    const int centralFace = central.intersectRay(d1, direction, eye);
    const int fullFace = box.intersectRay(d2, direction, eye);
    const auto isFace = [](int code) {
        return code != OrientedBox::kMiss && code != OrientedBox::kInside;
    };
    return isFace(centralFace) && isFace(fullFace) && std::fabs(d1 - d2) < kHitTolerance;
}

float Workspace::IconMotion::scaledSize(float size, const vec2d& last, const vec2d& cursor) {
    // Screen y grows downwards, hence the swapped order. A move of 10 pixels right and 5 up adds
    // 0.15 before the clamp.
    const float grown = size + ((cursor.x - last.x) + (last.y - cursor.y)) * kScalingRate;
    return std::min(IconRecord::kMaxSize, std::max(IconRecord::kMinSize, grown));
}

bool Workspace::IconMotion::isOutsideRoom(const OrientedBox& box, const BoundingBox& room) {
    // Partial overlap still counts as inside; only complete separation sends an icon back.
    return !BoundingBox(box).intersects(room);
}

void Workspace::IconMotion::resetToPoint(Entity::Physics& body, const vec3d& point) {
    matrix4d pose;
    pose.m[3][0] = point.x;
    pose.m[3][1] = point.y;
    pose.m[3][2] = point.z;
    body.setTransform(pose);
    body.setVelocity(vec3d());
    body.setAngularMomentum(vec3d());
}

bool Workspace::IconMotion::isStill(const vec3d& position, const vec3d& last) {
    return std::fabs(position.x - last.x) < kRestTolerance &&
           std::fabs(position.y - last.y) < kRestTolerance &&
           std::fabs(position.z - last.z) < kRestTolerance;
}

float Workspace::IconBlend::smoothStep(float t) {
    // t = 0, 0.25, 0.5 and 1 give about 0, 0.146, 0.5 and 1, so the turn starts and ends slowly.
    return (1.0f - std::sin((t + 0.5f) * 3.14159265f)) * 0.5f;
}

matrix4d Workspace::IconBlend::interpolate(const matrix4d& a, const matrix4d& b, float s) {
    matrix4d result;
    toMatrix(slerp(fromMatrix(a), fromMatrix(b), s), result);
    for (int i = 0; i < 3; ++i) result.m[3][i] = a.m[3][i] * (1.0f - s) + b.m[3][i] * s;
    return result;
}

void Workspace::IconBlend::start(const matrix4d& pose) {
    from = pose;
    to.setIdentity();
    for (int i = 0; i < 3; ++i) to.m[3][i] = pose.m[3][i];
    // Both ends get the same z offset, so the position stays constant during the blend and only
    // the rotation changes.
    from.m[3][2] -= kLift;
    to.m[3][2] -= kLift;
    t = 0.0f;
    running = true;
}

matrix4d Workspace::IconBlend::step(float frameFactor) {
    const float s = smoothStep(t);
    // The ends exactly, not the slerp's rounding of them.
    const matrix4d pose = t <= 0.0f ? from : t >= 1.0f ? to : interpolate(from, to, s);
    // The test uses the t of the pose just chosen, before the advance, so the end pose is shown
    // once before the blend stops. At frame factor 2, t runs 0, 0.15 and on to 0.9, then is
    // clamped to 1: eight frames.
    if (t >= 1.0f) running = false;
    t = std::min(1.0f, t + kStep * frameFactor);
    return pose;
}

void Workspace::IconBlend::step(float frameFactor, Entity::Physics& body) {
    body.setTransform(step(frameFactor));
    body.setVelocity(vec3d());
    body.setAngularMomentum(vec3d());
}
