// Static entities and their sprite octrees: the module's state and its release.
#include "scenery/StaticEntity.h"

#include "scenery/SceneryDevice.h"

// Builds up and tears down the static entities around one shared Statics object. An entity's
// constructor puts it in the list and its destructor takes it out, which is what ends the deleting
// loop here. Sprite trees are deleted before the buffer list is cleared, because their sectors
// hand buffer parts back through BufferPair records. freeAll releases a subset and leaves the
// entities, textures and index buffer for this destructor.
StaticEntity::Statics::~Statics() {
    while (List<StaticEntity*>::Node* n = entities.first()) delete n->element;
    delete spriteTree;
    spriteTree = nullptr;
    for (StructTexture& t : textures) t.release();
    SceneryDevice::release(indexBuffer);
    SceneryDevice::release(vertexBuffer);
    buffers.clear();
    sprites.freeData();
    spriteCount = 0;
}

StaticEntity::Statics& StaticEntity::statics() {
    static Statics s;
    return s;
}

namespace {

// Forces construction during static initialization rather than at first use, so the state outlives
// function-local statics built later.
[[maybe_unused]] const StaticEntity::Statics& constructedAtStart = StaticEntity::statics();

}  // namespace

void StaticEntity::freeAll() {
    Statics& s = statics();
    delete s.spriteTree;
    s.spriteTree = nullptr;
    s.buffers.clear();
    SceneryDevice::release(s.vertexBuffer);
    s.sprites.freeData();
    s.spriteCount = 0;
}

StaticEntity::StaticEntity(int entityType) : entity(entityType) { node = statics().entities.pushBack(this); }

StaticEntity::~StaticEntity() {
    if (node) node->remove(false);
    node = nullptr;
    delete spriteTree;
    spriteTree = nullptr;
    if (shadow && Entity::shadowHooks().destroy) Entity::shadowHooks().destroy(shadow);
    shadow = nullptr;
    texture.release();
}

void StaticEntity::LodSpriteSector::clearSprites() {
    for (List<SpriteRecord*>::Node* n = sprites.first(); n; n = n->next) {
        SpriteRecord* record = n->element;
        if (!ownsSprites) continue;
        // The block and sprite go first, since the record holds the pointers to them.
        if (record->ownsBlock) delete[] record->block;
        delete record->sprite;
        delete record;
    }
    // Without element deletion: the records are either deleted above or owned elsewhere. A second
    // call finds an empty list.
    sprites.clear(false);
}

StaticEntity::LodSpriteSector::~LodSpriteSector() {
    clearSprites();
    if (vertexPart.block) BufferPool::free(vertexPart.block, vertexPart.record);
    if (indexPart.block) BufferPool::free(indexPart.block, indexPart.record);
    vertexPart = BufferPart();
    indexPart = BufferPart();
    clearSprites();
    for (LodSpriteSector*& child : children) {
        delete child;
        child = nullptr;
    }
}
