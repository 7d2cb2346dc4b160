// The per-frame motion of the desktop icons outside the drag itself: icons that left the room go
// back to the throw-in point, the smooth return to the upright pose (IconBlend), resizing with
// Shift and the mouse, and the rest transitions (RestTracker) after which the positions are
// saved once. The motion state of each icon lives here, keyed by the icon; as an IconReferences
// holder the mover forgets an icon that is destroyed.
//
// What the motion needs of an icon's rigid body and of the room comes through Bodies, so the
// rules run natively with plain desktop items.
#pragma once

#include "base/vec2d.h"
#include "base/vec3d.h"
#include "base/matrix4d.h"
#include "workspace/IconMotion.h"
#include "workspace/IconReferences.h"
#include "workspace/Workspace.h"

#include <unordered_map>
#include <vector>

class Workspace::IconMover : public Workspace::IconReferences::Holder {
public:
    using Items = std::vector<DesktopItem*>;

    class Bodies {
    public:
        virtual ~Bodies() = default;
        virtual bool hasBody(DesktopItem* item) = 0;
        // Idle in the physics' sense (asleep).
        virtual bool isIdle(DesktopItem* item) = 0;
        // The icon's bounds no longer touch the room's inner box.
        virtual bool isOutsideRoom(DesktopItem* item) = 0;
        // Upright at the throw-in point without speed.
        virtual void resetToThrowInPoint(DesktopItem* item) = 0;
        // The body takes the pose and keeps no speed (a blend frame).
        virtual void holdPose(DesktopItem* item, const matrix4d& pose) = 0;
    };

    // Before the physics step, for every icon: back to the throw-in point when it left the room;
    // the position is noted for the rest test.
    void keepInRoom(const Items& icons, Bodies& bodies);
    // After the physics step, for every icon: one blend frame, and whether it came to rest. True
    // when at least one icon came to rest in this frame (the positions are then saved once).
    bool updateRotations(const Items& icons, float frameFactor, Bodies& bodies);
    // Every icon moved less than the rest tolerance since keepInRoom.
    bool isStill(const Items& icons) const;

    // The return to the upright pose; nothing for an icon without a body.
    void rotateToStandard(DesktopItem* icon, Bodies& bodies);
    bool isBlending(DesktopItem* icon) const;

    // Shift scaling: the flag with the cursor where it starts.
    void setScaling(DesktopItem* icon, bool on, const vec2d& cursor);
    bool isScaling(DesktopItem* icon) const;
    // While Shift was down at the press: every scaling icon follows the cursor's move.
    void updateScaling(const Items& selected, const vec2d& cursor);

    void forgetIcon(DesktopItem* item) override { states.erase(item); }
    void clear() { states.clear(); }

private:
    struct State {
        IconBlend blend;
        RestTracker rest;
        vec3d lastPosition;
        bool scaling = false;
        vec2d lastCursor;
    };

    static vec3d positionOf(const DesktopItem* icon);
    State& stateOf(DesktopItem* icon) { return states[icon]; }

    std::unordered_map<DesktopItem*, State> states;
};
