// The engine camera: eye position, view and projection matrices, the culling frustum of view x
// projection, the camera's axes (read by the audio listener and the workspace), fog and mip-bias
// settings, and a smooth move from one pose to another. One object, reached through get().
#pragma once

#include "base/Color.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/Frustum.h"

class Camera {
public:
    static constexpr float kNearPlane = 0.5f;

    vec3d position;
    float viewDistance;  // the far plane lies at 2.09 x viewDistance
    float yaw, pitch, roll;
    float fieldOfView;   // vertical, degrees
    int fogEnabled;
    float fogStart, fogEnd;
    ColorARGB fogColour;
    float mipLodBias;
    Frustum frustum;
    matrix4d projection;
    matrix4d view;
    matrix4d viewProjection;
    vec3d forward, up, right;
    vec3d moveStart;  // relative to the base point of the move
    vec3d startForward, startUp;
    float moveProgress;

    Camera();
    static Camera& get();

    // The projection from the field of view and the back-buffer size; then viewProjection,
    // frustum and the device's projection transform.
    void setProjection();
    // The axes of view from a direction and an up hint, or from yaw, pitch and roll when
    // direction is null; then update().
    void setOrientation(const vec3d* direction, const vec3d* upHint);
    // Axes from view, the view translation from position, viewProjection, frustum and the
    // device's view transform.
    void update();
    void copyAxes();
    // Rows right, up, forward, position in one shared matrix; callers copy it at once.
    const matrix4d& getViewMatrix() const;

    // Starts a move to pose.row3 + extraOffset + localOffset in the pose's axes. The first move
    // of a fresh camera jumps there.
    void moveTo(const matrix4d& pose, const vec3d& localOffset, const vec3d& base,
                const vec3d& extraOffset);
    // One step of the move along a cosine ease; false (nothing changed) once the camera stands
    // exactly at the target with the move complete, and at once for a move that starts where it
    // ends (position and orientation).
    bool stepMove(const matrix4d& pose, const vec3d& localOffset, const vec3d& base,
                  const vec3d& extraOffset, float speed);

    // Switches range fog off for 2D and special passes unless keep is set.
    void suspendFog(int keep);

private:
    static vec3d targetOf(const matrix4d& pose, const vec3d& localOffset,
                          const vec3d& extraOffset);
    // The move from start (with the move's start orientation) to the target pose goes nowhere.
    bool isStillMove(const vec3d& start, const vec3d& target, const matrix4d& pose) const;
};
