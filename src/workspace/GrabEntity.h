// The base of every object the mouse can pick up (the desktop icons and the wastebasket).
// A press makes one entity the leader; every entity the press moves is pulled by a spring
// toward the target point, which follows the cursor across a horizontal plane through the
// pressed point, plus the entity's own offset from the leader. The physics world moves the
// bodies, so they collide and can be thrown. Holding the right button lifts them; near the
// wastebasket they rise further so that they clear its rim.
//
// One grab at a time in the whole program: the leader, the plane and the target are statics.
// The workspace passes the cursor ray, the button flags and the room's inner box in.
#pragma once

#include "base/BoundingBox.h"
#include "base/Plane.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "physics/Spring.h"
#include "render/Entity.h"

#include <cstdint>
#include <vector>

class GrabEntity : public Entity, public Entity::Physics::Controller {
public:
    static constexpr int kTypeIcon = 1;
    static constexpr int kTypeWastebasket = 2;

    static constexpr float kStiffnessPerMass = 350.0f;
    static constexpr float kDampingPerMass = 60.0f;
    static constexpr float kTranslateOnlyAngularDamping = 1.5f;
    static constexpr float kLiftSmoothing = 0.2f;
    static constexpr float kRayLength = 100.0f;
    // The pulled bounds may stand this far beyond the room's inner box; the walls push back.
    static constexpr float kWallMargin = 0.1f;
    static constexpr float kBasketLiftMax = 1.8f;

    // What one frame's target update reads from the workspace.
    struct Frame {
        vec3d eye;                 // the pick ray's start
        vec3d ray;                 // the pick ray's direction through the cursor
        bool rightButton = false;  // the right button is held
        bool dragged = false;      // the left-pressed cursor has moved more than 3 pixels
        const Entity* wastebasket = nullptr;
        float frameFactor = 1.0f;
    };

    explicit GrabEntity(int entityType);
    // Ends this entity's grab (its spring goes) and, when it leads, the grab forgets it.
    ~GrabEntity() override;

    // Once per press, before start: the leader and the pressed point in its local frame.
    static void begin(GrabEntity* leader, const vec3d& localPoint, bool translateOnly);
    // For every entity the press moves, the leader included.
    void start();
    // Once per frame while the leader is grabbed, before the physics step: lift is the
    // largest lift height of the carried entities.
    static void updateTarget(float lift, const Frame& frame);
    // This entity's spring target for the frame, kept inside the room.
    void applyTarget(const BoundingBox& room);
    // applyTarget for every entity start attached, whether or not the workspace's selection
    // holds it (a Ctrl-pressed icon is carried before it becomes selected).
    static void applyTargetToAll(const BoundingBox& room);
    // At the release: dampings back, spring deleted.
    void end();
    // end for every entity start attached: at the left button's release nothing stays carried,
    // whatever the selection did with the press (a spring left behind keeps its body awake and
    // pulling, so the pose saved for it is no rest pose).
    static void endAll();

    // The leader's entity type, 0 when there is none.
    static int getLeadingType();
    static bool isLeadingGrabbed();
    static GrabEntity* getLeader() { return leader; }
    static const vec3d& getTargetPoint();
    static float getLift() { return lift; }
    // The extra height near the wastebasket for a horizontal distance d from it.
    static float basketLift(float dx, float dy);

    bool isGrabbed() const { return grabbed != 0; }
    const vec3d& getOffset() const { return offset; }
    Entity::Physics::Spring* getSpring() const { return spring; }

    // A grabbed entity adds no force of its own; the spring does.
    void compute(PhysicsKit::RigidBody*) override {}

private:
    float savedLinearDamping = 0.0f;
    float savedAngularDamping = 0.0f;
    int32_t grabbed = 0;
    Entity::Physics::Spring* spring = nullptr;
    matrix4d savedPose;
    vec3d offset;

    static vec3d grabPoint;
    static Plane dragPlane;
    static matrix4d anchor;
    static GrabEntity* leader;
    static float lift;
    static int32_t translateOnly;
    static std::vector<GrabEntity*>& attached();
};
