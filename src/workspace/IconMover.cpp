// The icons' motion rules per frame.
#include "workspace/IconMover.h"

#include "workspace/DesktopItem.h"

// Applies the motion rules to lists of icons, keeping a state per icon between calls and acting on
// physics through Bodies. keepInRoom records the positions that isStill later compares with, and
// updateRotations overwrites them for blending icons, so running keepInRoom after updateRotations
// would lose that mark. Blends and scaling are only armed by rotateToStandard and setScaling; the
// update methods carry them out.
vec3d Workspace::IconMover::positionOf(const DesktopItem* icon) {
    const matrix4d pose = icon->getPose();
    return vec3d(pose.m[3][0], pose.m[3][1], pose.m[3][2]);
}

void Workspace::IconMover::keepInRoom(const Items& icons, Bodies& bodies) {
    for (DesktopItem* icon : icons) {
        // An icon without a body skips the room test but still has its position recorded.
        if (bodies.hasBody(icon) && bodies.isOutsideRoom(icon)) bodies.resetToThrowInPoint(icon);
        stateOf(icon).lastPosition = positionOf(icon);
    }
}

// An icon without a body counts as not idle, so its first idle answer after gaining one reports
// coming to rest. A blend whose icon has no body waits without advancing.
bool Workspace::IconMover::updateRotations(const Items& icons, float frameFactor, Bodies& bodies) {
    bool cameToRest = false;
    for (DesktopItem* icon : icons) {
        State& state = stateOf(icon);
        if (state.blend.isRunning() && bodies.hasBody(icon)) {
            bodies.holdPose(icon, state.blend.step(frameFactor));
            // A blending icon never counts as still.
            state.lastPosition = vec3d(0.0f, 0.0f, 0.0f);
        }
        // Every icon is asked every frame, so its previous answer is always the last frame's.
        if (state.rest.update(bodies.hasBody(icon) && bodies.isIdle(icon))) cameToRest = true;
    }
    return cameToRest;
}

bool Workspace::IconMover::isStill(const Items& icons) const {
    for (DesktopItem* icon : icons) {
        const auto found = states.find(icon);
        // No recorded position means nothing to compare, so such an icon does not prevent a still
        // result; an empty list is still too.
        if (found == states.end()) continue;
        if (!IconMotion::isStill(positionOf(icon), found->second.lastPosition)) return false;
    }
    return true;
}

void Workspace::IconMover::rotateToStandard(DesktopItem* icon, Bodies& bodies) {
    if (!icon || !bodies.hasBody(icon)) return;
    // Starting again during a blend restarts it from the pose of that moment. The body is first
    // moved by the next updateRotations.
    stateOf(icon).blend.start(icon->getPose());
}

bool Workspace::IconMover::isBlending(DesktopItem* icon) const {
    const auto found = states.find(icon);
    return found != states.end() && found->second.blend.isRunning();
}

void Workspace::IconMover::setScaling(DesktopItem* icon, bool on, const vec2d& cursor) {
    State& state = stateOf(icon);
    state.scaling = on;
    // Taking the cursor here makes the first updateScaling measure from this point, not from an
    // older gesture.
    state.lastCursor = cursor;
}

bool Workspace::IconMover::isScaling(DesktopItem* icon) const {
    const auto found = states.find(icon);
    return found != states.end() && found->second.scaling;
}

void Workspace::IconMover::updateScaling(const Items& selected, const vec2d& cursor) {
    for (DesktopItem* icon : selected) {
        const auto found = states.find(icon);
        if (found == states.end() || !found->second.scaling) continue;
        State& state = found->second;
        const float size = IconMotion::scaledSize(icon->getSize(), state.lastCursor, cursor);
        // Updated even when the size is held at a limit, so movement past the limit is not stored
        // up and reversing takes effect at once.
        state.lastCursor = cursor;
        if (size != icon->getSize()) icon->setSize(size);
    }
}
