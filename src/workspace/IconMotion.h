// The motion rules of a desktop icon outside the drag itself: the central grab test, resizing
// with Shift and the mouse, icons that left the room, the return to the upright pose and the
// rest transitions that trigger a save of the positions.
#pragma once

#include "base/BoundingBox.h"
#include "base/OrientedBox.h"
#include "base/matrix4d.h"
#include "base/vec2d.h"
#include "base/vec3d.h"
#include "physics/EntityPhysics.h"
#include "workspace/Workspace.h"

class Workspace::IconMotion {
public:
    static constexpr float kCentralArea = 0.56f;
    static constexpr float kHitTolerance = 0.001f;
    static constexpr float kRestTolerance = 0.0013f;
    static constexpr float kScalingRate = 0.01f;
    static constexpr float kLiftFactor = 1.65f;

    // A press is central when the ray meets the face's central 0.56 x 0.56 part first: the
    // distances to the shrunk box and to the full box agree. A ray that misses either box, or
    // starts inside the icon, is never central.
    static bool isCentralHit(const OrientedBox& box, const vec3d& eye, const vec3d& direction);

    // Moving the cursor right or up grows the icon by 0.01 per pixel, within the size range.
    static float scaledSize(float size, const vec2d& lastCursor, const vec2d& cursor);
    static float liftHeight(const OrientedBox& collisionBox) {
        return kLiftFactor * collisionBox.getMaxSize();
    }

    // True when the icon's bounds no longer touch the room's inner box.
    static bool isOutsideRoom(const OrientedBox& box, const BoundingBox& room);
    // Puts a body back upright at the point, without speed.
    static void resetToPoint(Entity::Physics& body, const vec3d& point);

    // Moved less than the rest tolerance on every axis since the last frame.
    static bool isStill(const vec3d& position, const vec3d& lastPosition);
};

// The smooth return to the upright pose. The rotation is interpolated along the shortest arc
// (so every frame is a rotation, also for a half turn) and the position linearly, both with the
// smooth step s = (1 - sin((t + 0.5) pi)) / 2. t grows by 0.075 per frame factor; the frame in
// which t has reached 1 shows the end pose and ends the blend (15 frames at frame factor 1).
class Workspace::IconBlend {
public:
    static constexpr float kStep = 0.075f;
    static constexpr float kLift = 0.01f;

    // From the pose to the upright pose at the same position, both raised by kLift.
    void start(const matrix4d& pose);
    bool isRunning() const { return running; }
    // This frame's pose; afterwards t has advanced and the blend may have ended.
    matrix4d step(float frameFactor);
    // Steps and sets the body to the pose, with no velocity: a blend frame must not leave
    // gravity or a spring's pull stored in the body for when it ends.
    void step(float frameFactor, Entity::Physics& body);

    static float smoothStep(float t);
    // The pose between a and b: rotation along the shortest arc, position linear.
    static matrix4d interpolate(const matrix4d& a, const matrix4d& b, float s);

private:
    bool running = false;
    float t = 0.0f;
    matrix4d from;
    matrix4d to;
};

// "Came to rest": idle in the physics' sense now and not idle at the previous test. The first
// answer is taken as idle, so new icons do not trigger a save.
class Workspace::RestTracker {
public:
    bool update(bool idleNow) {
        const bool cameToRest = idleNow && !wasIdle;
        wasIdle = idleNow;
        return cameToRest;
    }

private:
    bool wasIdle = true;
};
