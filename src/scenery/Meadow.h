// The engine's grass: layers of grass patches, the scenery records of entities near the camera
// and the projectors that fall on the grass. The program creates no grass layer and gives no
// entity a scenery record, so the near-list bookkeeping never finds anything to do.
#pragma once

#include "base/BoundingBox.h"
#include "base/DynArray.h"
#include "base/List.h"
#include "base/matrix4d.h"
#include "base/vec3d.h"
#include "render/Entity.h"
#include "render/StructTexture.h"
#include "scenery/BufferPair.h"
#include "scenery/BufferPool.h"
#include "scenery/ProjectorRegistration.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class Meadow {
public:
    class GrasLayer;
    using Registration = Entity::SceneryRecord;

    Meadow();
    ~Meadow();
    Meadow(const Meadow&) = delete;
    Meadow& operator=(const Meadow&) = delete;

    static Meadow& get();

    void clearLayers();
    void clearRegistrations();
    void registerProjector(Projector* projector);
    // Takes the projector's registration out of every patch it falls on and deletes it; nothing
    // when the projector has none.
    void unregisterEntity(Projector* projector);
    // The engine's shutdown: the two buffers, the layers and the projector registrations.
    void free();

    // The squared horizontal (x and z) distance between two points.
    static float squaredHorizontalDistance(const vec3d& a, const vec3d& b);
    // After its owner moved, with d2 its squared horizontal distance from the camera: a listed
    // record whose range is not greater than d2 leaves the near list (the owner keeps it in
    // record); a kept record whose range is greater than d2 is listed again (the owner keeps the
    // node). False when the record left the near list.
    bool updateNearRange(List<Registration*>::Node*& node, Registration*& record, float d2);
    // The owner's body came to rest: a listed record leaves the near list, the owner keeps it.
    void leaveNearList(List<Registration*>::Node*& node, Registration*& record);
    // The entity's record, listed or kept, is deleted; both links become null.
    void removeEntity(List<Registration*>::Node*& node, Registration*& record);

    List<GrasLayer*> layers;
    // The records of the entities near the camera; the list owns them.
    List<Registration*> nearList;
    List<ProjectorRegistration*> registrations;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    // Start values for a builder; nothing in the program reads them.
    int32_t defaults[6];
    int32_t defaultFlag;
};

// An entity's link to the meadow: its world matrix, the range within which it is near the
// camera, and the box and sphere items whose world positions follow the entity.
struct Entity::SceneryRecord {
    struct BoxItem {
        vec3d local;
        vec3d centre;
        vec3d axis[3];
        vec3d halfSize;
    };
    struct SphereItem {
        vec3d local;
        vec3d centre;
        float radius = 0.0f;
        float squaredRadius = 0.0f;
    };

    SceneryRecord() = default;
    ~SceneryRecord() {
        boxes.clear(true);
        spheres.clear(true);
    }
    SceneryRecord(const SceneryRecord&) = delete;
    SceneryRecord& operator=(const SceneryRecord&) = delete;

    // The items' world positions from the matrix, then the box around all items.
    void update();

    const matrix4d* world = nullptr;
    float squaredRange = 0.0f;
    BoundingBox box;
    List<BoxItem*> boxes;
    List<SphereItem*> spheres;
};

class Meadow::GrasLayer {
public:
    class Patch;

    GrasLayer() = default;
    ~GrasLayer();
    GrasLayer(const GrasLayer&) = delete;
    GrasLayer& operator=(const GrasLayer&) = delete;

    // Not owned.
    List<Patch*> visiblePatches;
    BufferPairList buffers;
    // Owned.
    List<Patch*> patches;
    DynArray<Patch*> grid{16};
    DynArray<Patch*> drawList{16};
    StructTexture texture;
    uint8_t* block = nullptr;  // owned (new[])
};

class Meadow::GrasLayer::Patch {
public:
    // One grass object of a patch, deleted through its own destructor.
    class StructGras {
    public:
        virtual ~StructGras() = default;
    };

    Patch() = default;
    // Gives the buffer part back to its pool, deletes the grass and drops the projector links.
    ~Patch();
    Patch(const Patch&) = delete;
    Patch& operator=(const Patch&) = delete;

    BufferPool::Block* bufferPart = nullptr;
    BufferPair* bufferRecord = nullptr;
    uint8_t* block = nullptr;  // owned (new[])
    DynArray<StructGras*> gras{16};
    int32_t grasCount = 0;
    // The projectors falling on the patch; the links belong to their registrations.
    List<ProjectorLink*> links;
};
