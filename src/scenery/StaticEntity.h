// Scene objects that never move and are drawn from far away as level-of-detail sprites. Each
// owns an entity, an optional shadow and an octree of sprite sectors; the module keeps the list
// of static entities, a global sprite octree, a buffer list and a few shared Direct3D objects.
// The program creates none of them; only the release runs.
#pragma once

#include "base/DynArray.h"
#include "base/List.h"
#include "render/Entity.h"
#include "render/StructTexture.h"
#include "scenery/BufferPair.h"
#include "scenery/BufferPool.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;

class StaticEntity {
public:
    class LodSpriteSector;

    static constexpr uint32_t kSpriteFormat = 0x102;  // D3DFVF_XYZ | D3DFVF_TEX1

    // Shared by the module.
    struct Statics {
        LodSpriteSector* spriteTree = nullptr;
        List<StaticEntity*> entities;
        BufferPairList buffers;
        IDirect3DVertexBuffer9* vertexBuffer = nullptr;
        DynArray<void*> sprites{64};
        int32_t spriteCount = 0;
        // Released only at process exit.
        StructTexture textures[5];
        IDirect3DIndexBuffer9* indexBuffer = nullptr;
        uint32_t spriteFormat = kSpriteFormat;
        ~Statics();
    };
    static Statics& statics();

    // Deletes the global sprite octree, clears the buffer list, releases the module's buffer and
    // empties the sprite-pointer array. May run any number of times.
    static void freeAll();

    // Enters the static-entity list.
    explicit StaticEntity(int entityType);
    // Leaves the list; deletes the sprite octree and the shadow; the entity and texture go with it.
    ~StaticEntity();
    StaticEntity(const StaticEntity&) = delete;
    StaticEntity& operator=(const StaticEntity&) = delete;

    StructTexture texture;
    Entity entity;
    LodSpriteSector* spriteTree = nullptr;
    List<StaticEntity*>::Node* node = nullptr;
    // Owned; deleted through the shadow module.
    Entity::Shadow* shadow = nullptr;
};

class StaticEntity::LodSpriteSector {
public:
    // A sprite drawn in place of a far-away static entity; deleted through its own destructor.
    class LodSprite {
    public:
        virtual ~LodSprite() = default;
    };

    struct SpriteRecord {
        int32_t ownsBlock = 0;
        uint8_t* block = nullptr;  // new[]
        LodSprite* sprite = nullptr;
    };

    // A part of one of the shared buffers.
    struct BufferPart {
        BufferPool::Block* block = nullptr;
        BufferPair* record = nullptr;
    };

    LodSpriteSector() = default;
    // Clears the sprite records (deleting them when the sector owns them), gives both buffer
    // parts back to the pool and deletes the eight children in order.
    ~LodSpriteSector();
    LodSpriteSector(const LodSpriteSector&) = delete;
    LodSpriteSector& operator=(const LodSpriteSector&) = delete;

    LodSpriteSector* children[8] = {};
    List<SpriteRecord*> sprites;
    int32_t ownsSprites = 0;
    BufferPart vertexPart;
    BufferPart indexPart;

private:
    void clearSprites();
};
