// Grabbing: the press, the per-frame target with the lift and the room clamp, the release.
#include "workspace/GrabEntity.h"

#include <algorithm>
#include <cmath>

vec3d GrabEntity::grabPoint;
Plane GrabEntity::dragPlane(vec3d(0.0f, 0.0f, 1.0f), vec3d());
matrix4d GrabEntity::anchor;
GrabEntity* GrabEntity::leader = nullptr;
float GrabEntity::lift = 0.0f;
int32_t GrabEntity::translateOnly = 0;

namespace {
vec3d positionOf(const matrix4d& m) { return vec3d(m.m[3][0], m.m[3][1], m.m[3][2]); }
float rowLength(const matrix4d& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}
}  // namespace

std::vector<GrabEntity*>& GrabEntity::attached() {
    static std::vector<GrabEntity*> list;
    return list;
}

GrabEntity::GrabEntity(int entityType) : Entity(entityType) {}

GrabEntity::~GrabEntity() {
    // Deleting the entity that is carried (a drop into the wastebasket deletes its file, and the
    // rescan its icon) must leave nothing pointing at it.
    end();
    if (leader == this) leader = nullptr;
}

void GrabEntity::begin(GrabEntity* entity, const vec3d& localPoint, bool onlyTranslate) {
    grabPoint = localPoint;
    translateOnly = onlyTranslate ? 1 : 0;
    lift = 0.0f;
    leader = entity;
    if (!entity) return;
    const vec3d pressed = localPoint.transform(entity->world);
    dragPlane.set(vec3d(0.0f, 0.0f, 1.0f), pressed);
    // Until the first target update the springs pull toward the pressed point itself.
    anchor.m[3][0] = pressed.x;
    anchor.m[3][1] = pressed.y;
    anchor.m[3][2] = pressed.z;
}

void GrabEntity::start() {
    // A second start without an end in between (a press whose release was never seen) keeps
    // the dampings of before the grab, so that the end still restores them.
    if (!grabbed) {
        savedLinearDamping = physics ? physics->getLinearDamping() : 0.0f;
        savedAngularDamping = physics ? physics->getAngularDamping() : 0.0f;
        attached().push_back(this);
    }
    grabbed = 1;
    if (translateOnly && physics) {
        physics->setAngularDamping(kTranslateOnlyAngularDamping);
        savedPose = physics->getTransform();
    }
    // A second start during the same grab keeps the spring and its offset.
    if (spring || !physics) return;
    const float mass = physics->getMass();
    spring = physics->createSpring(&anchor);
    spring->setRestLength(0.0f);
    spring->setStiffness(kStiffnessPerMass * mass);
    spring->setDamping(kDampingPerMass * mass);
    // The body frame carries no scale; the world matrix does.
    spring->setBodyAnchor(vec3d(rowLength(world, 0) * grabPoint.x, rowLength(world, 1) * grabPoint.y,
                                rowLength(world, 2) * grabPoint.z));
    const vec3d leaderPoint = grabPoint.transform(leader ? leader->world : world);
    offset = grabPoint.transform(world) - leaderPoint;
    spring->setTarget(offset);
    spring->setTorqueEnabled(translateOnly ? 0 : 1);
}

float GrabEntity::basketLift(float dx, float dy) {
    const float b = 3.0f - std::pow(dx * dx + dy * dy, 0.8f);
    return std::min(std::max(b, 0.0f), kBasketLiftMax);
}

void GrabEntity::updateTarget(float height, const Frame& frame) {
    if (!leader || !leader->grabbed) return;
    float b = 0.0f;
    if (leader->getType() != kTypeWastebasket && frame.rightButton && frame.wastebasket) {
        const vec3d d = positionOf(leader->world) - positionOf(frame.wastebasket->world);
        b = basketLift(d.x, d.y);
    }
    // Up is -z in the room.
    const float goal = frame.rightButton && frame.dragged ? -height : 0.0f;
    lift += (goal - lift) * kLiftSmoothing * frame.frameFactor;
    Plane lifted(dragPlane.normal, dragPlane.point + vec3d(0.0f, 0.0f, lift));
    vec3d hit;
    if (hit.intersectSegmentPlane(frame.eye, frame.eye + frame.ray * kRayLength, lifted)) {
        anchor.m[3][0] = hit.x;
        anchor.m[3][1] = hit.y;
        anchor.m[3][2] = hit.z;
    }
    // The basket lift is not smoothed.
    anchor.m[3][2] -= b;
}

const vec3d& GrabEntity::getTargetPoint() {
    static vec3d point;
    point = positionOf(anchor);
    return point;
}

void GrabEntity::applyTarget(const BoundingBox& room) {
    if (!grabbed) return;
    const vec3d target = positionOf(anchor);
    const vec3d p = target + offset;
    const vec3d c = grabPoint.transform(world);
    const BoundingBox b(box);
    vec3d springTarget = offset;
    // Keep the pulled bounds within the room grown by the margin, in x and y.
    if ((b.max.x - c.x) + p.x > room.max.x + kWallMargin)
        springTarget.x = room.max.x - (b.max.x - c.x) + kWallMargin - target.x;
    else if (p.x - (c.x - b.min.x) < room.min.x - kWallMargin)
        springTarget.x = room.min.x + (c.x - b.min.x) - kWallMargin - target.x;
    if ((b.max.y - c.y) + p.y > room.max.y + kWallMargin)
        springTarget.y = room.max.y - (b.max.y - c.y) + kWallMargin - target.y;
    else if (p.y - (c.y - b.min.y) < room.min.y - kWallMargin)
        springTarget.y = room.min.y + (c.y - b.min.y) - kWallMargin - target.y;
    if (spring) spring->setTarget(springTarget);
    if (translateOnly && physics) {
        // The rotation of the press, every frame; the spring carries the position. The turn
        // that contacts gave the body is taken out with it.
        physics->setRotation(savedPose);
        physics->setAngularMomentum(vec3d());
    }
}

void GrabEntity::applyTargetToAll(const BoundingBox& room) {
    const std::vector<GrabEntity*> list = attached();
    for (GrabEntity* entity : list) entity->applyTarget(room);
}

void GrabEntity::end() {
    if (!grabbed) return;
    grabbed = 0;
    std::vector<GrabEntity*>& list = attached();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (physics) {
        physics->setLinearDamping(savedLinearDamping);
        physics->setAngularDamping(savedAngularDamping);
    }
    delete spring;
    spring = nullptr;
}

void GrabEntity::endAll() {
    const std::vector<GrabEntity*> list = attached();
    for (GrabEntity* entity : list) entity->end();
}

int GrabEntity::getLeadingType() { return leader ? leader->getType() : 0; }

bool GrabEntity::isLeadingGrabbed() { return leader && leader->grabbed; }
