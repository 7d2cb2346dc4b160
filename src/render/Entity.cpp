// Entity: lifetime, the world box and octree cells, the entity list and the hooks of the shadow,
// physics and scenery modules.
#include "render/Entity.h"

#include "base/Log.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/FramePass.h"
#include "render/Frustum.h"
#include "render/MeshGroup.h"
#include "render/RenderBackend.h"

#include <vector>

// Keeps an entity's derived state in step with its world matrix and draws the listed entities.
// update works from the parts to the local box, the world box and the cell box, and moves the
// parts in their octrees when the cells changed; renderAll tests the world box against the
// frustum, so update has to run after a move and before drawing. Shadow, physics and scenery are
// reached through three shared tables of function pointers that start out null, which is why they
// are tested before use.
Entity::PhysicsHooks& Entity::physicsHooks() {
    static PhysicsHooks hooks;
    return hooks;
}

Entity::ShadowHooks& Entity::shadowHooks() {
    static ShadowHooks hooks;
    return hooks;
}

Entity::SceneryHooks& Entity::sceneryHooks() {
    static SceneryHooks hooks;
    return hooks;
}

Entity::Entity(int type) : type(type) { resetCells(); }

// Also takes the entity off the entity list, so that renderAll never meets a destroyed one.
Entity::~Entity() { free(); }

void Entity::resetCells() {
    cellMin.set(intvec3d::kAbsent, intvec3d::kAbsent, intvec3d::kAbsent);
    cellMax.set(intvec3d::kAbsent, intvec3d::kAbsent, intvec3d::kAbsent);
}

void Entity::clear() {
    box.reset();
    // Both corners start at the origin and attachPart only widens them, which is why bounds always
    // contains the origin.
    bounds.min.clear();
    bounds.max.clear();
    bounds.centre.clear();
    resetCells();
    hidden = 0;
    groupBits = 0;
    updateCount = 0;
    visibility = kVisibilityUnknown;
    parts.clear(true);
    if (nearNode || nearRecord) {
        if (sceneryHooks().removeFromNearList) sceneryHooks().removeFromNearList(*this);
        // The hook clears both pointers itself; this covers the case where no hook is installed.
        nearNode = nullptr;
        nearRecord = nullptr;
    }
    if (shadow && shadowHooks().destroy) shadowHooks().destroy(shadow);
    // Set to null, as physics is below, so that clear can run again: an explicit free is followed
    // by the one in the destructor.
    shadow = nullptr;
    if (physics && physicsHooks().destroy) physicsHooks().destroy(physics);
    physics = nullptr;
}

void Entity::free() {
    clear();
    if (listNode) {
        // Drops the node but not its element, which is this entity.
        listNode->remove(false);
        listNode = nullptr;
    }
}

void Entity::createShadow(float fadeRadius, float nearOffset, float farOffset, float fadeDivisor,
                          float verticalOffset, uint8_t grey, int32_t sizeClass) {
    if (shadow || !shadowHooks().create) return;
    shadow = shadowHooks().create(*this, fadeRadius, nearOffset, farOffset, fadeDivisor, verticalOffset,
                                  grey, sizeClass);
}

// An entity that already has a physics object gets it back unchanged, and the mass, shapes and
// pose passed in are then ignored.
Entity::Physics* Entity::createPhysics(float mass, int option, CollisionBody* shapes, const matrix4d* pose) {
    (void)option;
    const PhysicsHooks& hooks = physicsHooks();
    if (!physics && hooks.freeBodyCount && hooks.create && hooks.freeBodyCount() > 0)
        physics = hooks.create(*this, mass, shapes, pose);
    return physics;
}

void Entity::worldToLocal(vec3d& out, const vec3d& point) const {
    matrix4d inverse;
    inverse.setInverse(world);
    out = point.transform(inverse);
}

void Entity::update() {
    // Working copies: parts with their own matrix widen the box for this call only, so it can
    // shrink again when they move back.
    vec3d lo = bounds.min, hi = bounds.max;
    for (List<MeshPart*>::Node* n = parts.first(); n; n = n->next) {
        MeshPart* part = n->element;
        // Parts that follow world were counted into bounds by attachPart.
        if (!part->ownMatrix) continue;
        // With row vectors the left factor applies first: part space to entity space, then to the
        // world.
        part->ownWorld = part->local * world;
        part->box.centre = part->group->box.centre.transform(part->local);
        for (int i = 0; i < 3; ++i) part->box.axis[i].set(part->local.m[i][0], part->local.m[i][1], part->local.m[i][2]);
        BoundingBox partBox(part->box);
        lo.minimize(partBox.min);
        hi.maximize(partBox.max);
    }

    // The half sizes stay in local units, because the axes taken from world carry the scale: a
    // half size of 1 under a scale of 2 has an axis of length 2.
    vec3d half = (hi - lo) * 0.5f;
    box.halfSize[0] = half.x;
    box.halfSize[1] = half.y;
    box.halfSize[2] = half.z;
    box.centre = (lo + half).transform(world);
    for (int i = 0; i < 3; ++i) box.axis[i].set(world.m[i][0], world.m[i][1], world.m[i][2]);

    BoundingBox worldBox(box);
    // Has to come before the cells are worked out, since a NaN or an infinity has no integer cell.
    if (!OctreeCells::isFinite(worldBox)) {
        Log::enter("Entity", "update");
        Log::error("Entity::update: the world box of entity type %i is not finite; its parts stay in place\n", type);
    } else {
        intvec3d newMin, newMax;
        OctreeCells::cellBox(worldBox, kCellSize, newMin, newMax);
        // A part added after the entity was placed has no node yet; it is placed with the rest.
        bool unplaced = false;
        for (List<MeshPart*>::Node* n = parts.first(); n && !unplaced; n = n->next) unplaced = !n->element->octreeNode;
        // A move that leaves all six cell indices equal costs no octree work.
        if (unplaced || newMin.x != cellMin.x || newMin.y != cellMin.y || newMin.z != cellMin.z ||
            newMax.x != cellMax.x || newMax.y != cellMax.y || newMax.z != cellMax.z) {
            cellMin = newMin;
            cellMax = newMax;
            relocateParts();
        }
    }

    if (shadow && shadowHooks().computeProjection) shadowHooks().computeProjection(shadow);

    // Near-range bookkeeping with the meadow; no entity gets a record while the meadow is empty.
    if ((nearNode || nearRecord) && sceneryHooks().updateNearRange && !sceneryHooks().updateNearRange(*this)) {
        ++updateCount;
        return;
    }
    ++updateCount;
}

void Entity::relocateParts() {
    for (List<MeshPart*>::Node* n = parts.first(); n; n = n->next) {
        MeshPart* part = n->element;
        MeshGroup* group = part->group;
        // The tree belongs to the group and is shared by the parts of every entity that draws it;
        // the first part placed creates the root.
        if (!group->octree) group->octree = new MeshGroup::PartTree::Node;
        // Both are saved first because insert receives the addresses of these two fields and may
        // overwrite them.
        MeshGroup::PartTree::Node* old = part->octreeNode;
        MeshGroup::PartTree::ListNode* oldEntry = part->octreeListNode;
        MeshGroup::PartTree::Node* placed =
            MeshGroup::PartTree::insert(old ? old : group->octree, cellMin, cellMax, group->octree, part,
                                        kCellSize, &part->octreeNode, &part->octreeListNode);
        // The old entry goes only after the insertion, which starts its search at the old node. It
        // must be out before prune looks at that node.
        if (old && old != placed) {
            old->elements.removeNode(oldEntry, false);
            MeshGroup::PartTree::prune(old, group->octree);
        }
    }
}

void Entity::registerInstance() {
    if (!listNode) listNode = entityList().pushBack(this);
}

bool Entity::isDrawn() const { return FramePass::isShown(*this, CD3D::get().hiddenGroups); }

void Entity::renderAll(int withProjectors) {
    for (List<Entity*>::Node* n = entityList().first(); n; n = n->next) {
        Entity* entity = n->element;
        // isDrawn reads this result, so the test comes first; otherwise the previous frame's
        // visibility would decide.
        entity->visibility = Frustum::testOrientedBox(entity->box, Camera::get().frustum);
        if (entity->isDrawn()) entity->preDraw();
    }
    // Each list is made just before its pass, from the state the previous pass left. The mesh
    // pass puts the parts' states back before the projector pass runs: a part's alpha test left
    // on would cut the transparent texels of the projected shadows and light spots away.
    const uint32_t hiddenGroups = CD3D::get().hiddenGroups;
    RenderBackend& backend = RenderBackend::current();
    DrawList meshParts;
    FramePass::collectMeshPass(meshParts, Camera::get().frustum, hiddenGroups);
    backend.drawMeshPass(meshParts);
    if (withProjectors) {
        std::vector<ProjectedDrawList> projected;
        FramePass::collectProjectorPass(projected, hiddenGroups);
        backend.drawProjectorPass(projected);
    }
    // isDrawn is asked again here, so an entity hidden since its preDraw gets no postDraw.
    for (List<Entity*>::Node* n = entityList().first(); n; n = n->next)
        if (n->element->isDrawn()) n->element->postDraw();
}

Entity::MeshPart* Entity::attachPart(List<MeshGroup*>::Node* groupNode, int32_t ownMatrix) {
    registerInstance();
    MeshPart* part = new MeshPart(this, groupNode, ownMatrix);
    parts.pushBack(part);
    // A part with its own matrix can move within the entity, so its box is left to update. For the
    // others a group box from 2 to 5 on an axis turns fresh bounds into 0 to 5. The world box and
    // octree place follow at the next update.
    if (!ownMatrix) {
        BoundingBox groupBox(groupNode->element->box);
        bounds.min.minimize(groupBox.min);
        bounds.max.maximize(groupBox.max);
        bounds.updateCentre();
    }
    return part;
}
