// The base of the movable objects of the scene (the desktop icons and the wastebasket): the
// local-to-world transform, the mesh parts drawn from shared mesh groups, the world-space
// oriented box and the octree cells kept by update, the optional projected shadow and the
// optional rigid body. Every entity with mesh parts is in one global entity list, which
// renderAll draws in one pass per frame.
//
// The rigid body (src/physics) and the shadow are reached through hooks that their modules fill
// in when they start, so that this module needs neither at link time.
#pragma once

#include "base/BoundingBox.h"
#include "base/List.h"
#include "base/OrientedBox.h"
#include "base/intvec3d.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/VertexFormats.h"

#include <cstdint>

class MeshGroup;
template <typename V>
class Mesh;

class Entity {
public:
    class MeshPart;
    // Projected shadow (render/EntityShadow, filled in through shadowHooks).
    class Shadow;
    // Rigid body and collision shapes (src/physics, filled in through physicsHooks).
    class Physics;
    class CollisionBody;
    // The meadow's record of an entity near the camera (scenery module).
    struct SceneryRecord;

    // The vertex of every entity mesh: position, normal, one texture coordinate (32 bytes).
    struct MeshVertex : MeshVertexLayout {
        static constexpr uint32_t format = VertexFormat::mesh;
    };

    // Octree cells of the mesh parts are 128 units on every axis.
    static constexpr float kCellSize = 128.0f;
    // Value of visibility before the first frustum test; it counts as not outside.
    static constexpr int32_t kVisibilityUnknown = 10;

    struct PhysicsHooks {
        // Bodies a new physics object can take (the physics makes more when none are left);
        // 0 when no body can be had.
        int (*freeBodyCount)() = nullptr;
        // A new physics object of owner with the mass and shapes (null: a box around the
        // owner's bounds), its body placed at pose when one is given; null when no body could
        // be had.
        Physics* (*create)(Entity& owner, float mass, CollisionBody* shapes, const matrix4d* pose) = nullptr;
        void (*destroy)(Physics* physics) = nullptr;
    };
    struct ShadowHooks {
        Shadow* (*create)(Entity& owner, float fadeRadius, float nearOffset, float farOffset,
                          float fadeDivisor, float verticalOffset, uint8_t grey, int32_t sizeClass) = nullptr;
        void (*destroy)(Shadow* shadow) = nullptr;
        // Refreshes the shadow's projection after its entity moved.
        void (*computeProjection)(Shadow* shadow) = nullptr;
    };
    struct SceneryHooks {
        // Takes the entity's record out of the meadow's near list and deletes it, clearing
        // nearNode and nearRecord.
        void (*removeFromNearList)(Entity& entity) = nullptr;
        // The near-range bookkeeping after a move; false when the entity left the near range
        // (the update then ends early).
        bool (*updateNearRange)(Entity& entity) = nullptr;
        // The entity's body came to rest: a listed record leaves the near list and the entity
        // keeps it as nearRecord.
        void (*leaveNearList)(Entity& entity) = nullptr;
    };
    static PhysicsHooks& physicsHooks();
    static ShadowHooks& shadowHooks();
    static SceneryHooks& sceneryHooks();

    explicit Entity(int type);
    virtual ~Entity();

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    virtual void preDraw() {}
    virtual void postDraw() {}

    int getType() const { return type; }
    Shadow* getShadow() const { return shadow; }
    Physics* getPhysics() const { return physics; }

    // Resets the boxes, cells and flags, deletes the mesh parts, the scenery record, the shadow
    // and the physics object. The world matrix and the type stay; the entity can be filled again.
    void clear();
    // clear, then leaves the entity list.
    void free();

    // At most one shadow per entity: a second call leaves the first in place.
    void createShadow(float fadeRadius, float nearOffset, float farOffset, float fadeDivisor,
                      float verticalOffset, uint8_t grey, int32_t sizeClass);
    // Creates the entity's physics object when the body pool has a body left and the entity has
    // none yet; returns the entity's physics object (the existing one, the new one, or null when
    // the pool is empty). The option is accepted for the callers, which all pass 0; the physics
    // object is built from (this, mass, shapes). A pose given places the body before it enters
    // the world, so that it never meets the bodies lying where the pool left it.
    Physics* createPhysics(float mass, int option, CollisionBody* shapes, const matrix4d* pose = nullptr);

    // A mesh part drawing the mesh: the group of the mesh's name when there is one (names
    // identify meshes), else a new group made by loadMesh. Every caller passes smooth 0, weld 0,
    // ownMatrix 0, takeTexture 1.
    MeshPart* addMesh(Mesh<MeshVertex>& mesh, int32_t smooth, int32_t weld, int32_t ownMatrix,
                      int32_t takeTexture);
    // A new group from the mesh: its device buffers, its box from the mesh's bounds, and the
    // mesh's triangle tree, which the group takes over (the mesh then holds none; a mesh that
    // gave its tree to an earlier group gets a new one built first).
    static List<MeshGroup*>::Node* loadMesh(Mesh<MeshVertex>& mesh, int32_t smooth, int32_t weld,
                                            int32_t takeTexture);

    // A new mesh part drawing the group (whose reference the caller has already counted) is
    // appended to the parts; the entity enters the entity list with its first part. A part that
    // follows world grows bounds by the group's box.
    MeshPart* attachPart(List<MeshGroup*>::Node* groupNode, int32_t ownMatrix);

    // The point in entity space: by the inverse of world (a singular world leaves it unchanged).
    void worldToLocal(vec3d& out, const vec3d& point) const;

    // Re-derives the world box and the octree cells after a move and relocates the mesh parts
    // in their groups' octrees when the cell box changed; the physics step calls it for every
    // body that moved. A box with a coordinate that is not finite (a physics blow-up) keeps the
    // parts where they are.
    void update();

    // The entity list, in the order of each entity's first mesh part.
    static List<Entity*>& entityList();
    // Appends the entity to the entity list once.
    void registerInstance();
    // Empties the entity list; with deleteEntities each entity still listed is destroyed.
    static void freeAll(bool deleteEntities);

    // The engine's shutdown of the scene: entities still listed give up their parts (so that
    // none is left pointing into a deleted group), then every mesh group is deleted and the
    // entity list emptied without deleting the entities.
    static void freeScene();

    // Draws every listed entity: the frustum test and preDraw of each entity, the mesh pass (the
    // parts FramePass lists, drawn by the render backend), the projector pass when asked, then
    // postDraw of each entity.
    static void renderAll(int withProjectors);

    // 1 hides the entity: no hooks, no parts drawn, no projector pass.
    int32_t hidden = 0;
    // Render-group bits; an entity whose bits meet CD3D::hiddenGroups is not drawn.
    uint32_t groupBits = 0;
    // Local-to-world transform (row-vector convention); the physics step writes the body's pose
    // into it.
    matrix4d world;
    // World-space box: centre, the rows 0 to 2 of world as axes (scale included), the half sizes
    // of the local box.
    OrientedBox box;
    // Owned.
    List<MeshPart*> parts;
    List<SceneryRecord*>::Node* nearNode = nullptr;
    SceneryRecord* nearRecord = nullptr;
    // Owned; null until createShadow.
    Shadow* shadow = nullptr;
    // Entity-local box of the mesh parts that follow world; always contains the local origin.
    BoundingBox bounds;
    // Octree cell box of the world box; kAbsent on every axis while there is none.
    intvec3d cellMin;
    intvec3d cellMax;
    // Owned; null until createPhysics.
    Physics* physics = nullptr;
    // Incremented by every update.
    int updateCount = 0;
    List<Entity*>::Node* listNode = nullptr;
    // Result of the last frustum test of renderAll (3 inside, 4 outside, 5 intersecting).
    int32_t visibility = kVisibilityUnknown;

protected:
    // 1 desktop icon, 2 wastebasket.
    int type;

private:
    void resetCells();
    // Not hidden, not in a hidden render group and not outside at the last frustum test.
    bool isDrawn() const;
    void relocateParts();
};
