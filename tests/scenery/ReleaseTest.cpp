// Every scenery module released with content and then again: the second release finds
// everything empty (the sanitizers see any leak or double delete). The meadow's near list.
#include "scenery/AnimatedSky.h"
#include "scenery/EngineObjects.h"
#include "scenery/InputHolder.h"
#include "scenery/Meadow.h"
#include "scenery/Scenery.h"
#include "scenery/StaticEntity.h"

#include "render/Entity.h"
#include "render/Light.h"

#include <gtest/gtest.h>

namespace {

// Counts its own deletion in the test's counter. The counter is held by reference and must outlive
// the object.
class Sprite : public StaticEntity::LodSpriteSector::LodSprite {
public:
    explicit Sprite(int& deleted) : deleted(deleted) {}
    ~Sprite() override { ++deleted; }
    int& deleted;
};

// Same counting as Sprite, for the grass objects a patch owns.
class Gras : public Meadow::GrasLayer::Patch::StructGras {
public:
    explicit Gras(int& deleted) : deleted(deleted) {}
    ~Gras() override { ++deleted; }
    int& deleted;
};

// A sector with two owned sprite records (one owning a block) and a buffer part.
StaticEntity::LodSpriteSector* makeSector(int& deleted, BufferPair& buffers) {
    auto* sector = new StaticEntity::LodSpriteSector();
    // Makes the sector responsible for the sprites pushed below; the tests count on their being
    // deleted with it.
    sector->ownsSprites = 1;
    for (int i = 0; i < 2; ++i) {
        auto* record = new StaticEntity::LodSpriteSector::SpriteRecord();
        // Record 0 owns no block and holds null, record 1 owns 16 bytes, so a release meets both
        // cases in one sector.
        record->ownsBlock = i;
        record->block = i ? new uint8_t[16] : nullptr;
        record->sprite = new Sprite(deleted);
        sector->sprites.pushBack(record);
    }
    // The block goes in at the head of the shared chain, so several sectors can draw on one
    // record. All of them use offset 0, which means just the sizes add up sensibly after a merge.
    auto* block = new BufferPool::Block{0, 8, 1, nullptr, buffers.firstBlock, &buffers};
    if (buffers.firstBlock) buffers.firstBlock->prev = block;
    buffers.firstBlock = block;
    sector->vertexPart = {block, &buffers};
    return sector;
}

}  // namespace

TEST(ReleaseTest, StaticEntitiesAndSpriteOctrees) {
    int deleted = 0;
    BufferPair buffers;
    StaticEntity::Statics& s = StaticEntity::statics();
    s.spriteTree = makeSector(deleted, buffers);
    // Children sit at slots 3 and 7 with empty slots around them, so the release has to pass over
    // null children and still reach the later one.
    s.spriteTree->children[3] = makeSector(deleted, buffers);
    s.spriteTree->children[7] = makeSector(deleted, buffers);
    s.buffers.add();
    // The count covers slot 10 although it holds no sprite, so the release has to cope with an
    // empty entry.
    s.sprites[10] = nullptr;
    s.spriteCount = 11;
    StaticEntity::freeAll();
    // Three sectors with two sprites each make 6 deletions; a higher number would mean that a
    // sprite was deleted twice.
    EXPECT_EQ(deleted, 6);
    EXPECT_EQ(s.spriteTree, nullptr);
    EXPECT_EQ(s.buffers.getCount(), 0);
    EXPECT_EQ(s.spriteCount, 0);
    EXPECT_EQ(s.sprites.getSize(), 0);
    // The sectors' buffer parts came back to the pool and merged into one free block.
    ASSERT_NE(buffers.firstBlock, nullptr);
    EXPECT_EQ(buffers.firstBlock->used, 0);
    // Three parts of 8 add up to 24.
    EXPECT_EQ(buffers.firstBlock->size, 24);
    StaticEntity::freeAll();

    // A static entity leaves the list with its own octree.
    StaticEntity* entity = new StaticEntity(1);
    // The entity takes over this sector, separate from the shared tree that was released above.
    entity->spriteTree = makeSector(deleted, buffers);
    // Constructing the entity was enough to enter it in the list.
    EXPECT_EQ(s.entities.getCount(), 1);
    delete entity;
    EXPECT_EQ(s.entities.getCount(), 0);
    // The 6 from before plus the two sprites of the entity's own sector.
    EXPECT_EQ(deleted, 8);
}

TEST(ReleaseTest, MeadowLayersPatchesAndRegistrations) {
    int deleted = 0;
    Meadow meadow;
    BufferPair buffers;
    auto* layer = new Meadow::GrasLayer();
    layer->block = new uint8_t[32];
    layer->buffers.add();
    auto* patch = new Meadow::GrasLayer::Patch();
    patch->bufferPart = new BufferPool::Block{0, 4, 1, nullptr, nullptr, &buffers};
    // The block belongs to the record's chain and the patch just refers to it. Releasing the patch
    // must give the part back, not delete it, which the used flag shows at the end.
    buffers.firstBlock = patch->bufferPart;
    patch->bufferRecord = &buffers;
    patch->gras[0] = new Gras(deleted);
    patch->gras[1] = new Gras(deleted);
    patch->grasCount = 2;
    layer->patches.pushBack(patch);
    // The same patch is in both lists, so just one of them may delete it. The count of 2 below
    // holds if each grass object went once.
    layer->visiblePatches.pushBack(patch);
    meadow.layers.pushBack(layer);

    // A projector falling on the patch.
    Projector* const projector = reinterpret_cast<Projector*>(0x40);
    // The projector is a made-up address that serves as a key for comparison; nothing may read
    // through it.
    meadow.registerProjector(projector);
    auto* link = new ProjectorLink();
    // pushBack returns the node, and the link keeps it so that it can later be taken out of the
    // patch's list without a search.
    link->node = patch->links.pushBack(link);
    // One link now hangs in two lists, the patch's and the registration's, but it may be deleted
    // only once.
    meadow.registrations.first()->element->links.pushBack(link);

    // No registration carries this address, so both the registration and its link must stay.
    meadow.unregisterEntity(reinterpret_cast<Projector*>(0x41));
    EXPECT_EQ(meadow.registrations.getCount(), 1);
    EXPECT_EQ(patch->links.getCount(), 1);

    meadow.free();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(meadow.layers.getCount(), 0);
    EXPECT_EQ(meadow.registrations.getCount(), 0);
    EXPECT_EQ(buffers.firstBlock->used, 0);
    meadow.free();
}

TEST(ReleaseTest, ProjectorLeavesThePatchesItFellOn) {
    Meadow meadow;
    auto* layer = new Meadow::GrasLayer();
    auto* patch = new Meadow::GrasLayer::Patch();
    layer->patches.pushBack(patch);
    meadow.layers.pushBack(layer);
    Projector* const projector = reinterpret_cast<Projector*>(0x40);
    meadow.registerProjector(projector);
    ProjectorLink* back = nullptr;
    auto* link = new ProjectorLink();
    link->node = patch->links.pushBack(link);
    // The link also knows the address of an outside pointer to itself, so that whoever removes the
    // link can clear that pointer.
    link->backPointer = &back;
    back = link;
    meadow.registrations.first()->element->links.pushBack(link);

    meadow.unregisterEntity(projector);
    // Without this reset, back would still point at the deleted link.
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(patch->links.getCount(), 0);
    EXPECT_EQ(meadow.registrations.getCount(), 0);
}

TEST(ReleaseTest, SkyInputAndEngineObjects) {
    AnimatedSky sky;
    EXPECT_EQ(sky.count, 66);
    EXPECT_EQ(sky.light, &Light::get());
    // The presets hold colours already converted by toColor, so the expected red is put through
    // the same conversion instead of being written as a number.
    EXPECT_EQ(ColorARGB(0, 209, 121, 38).toColor().r, sky.presets[1].r);
    sky.meshTree = new AnimatedSky::MeshNode();
    // Just the root has a mesh. The nodes at left and left->right have none, so the release must
    // accept a null mesh and follow both kinds of branch.
    sky.meshTree->mesh = new Mesh<AnimatedSky::Vertex>(VertexFormat::mesh, String("sky"));
    sky.meshTree->left = new AnimatedSky::MeshNode();
    sky.meshTree->left->right = new AnimatedSky::MeshNode();
    // The count and the array must agree, because the release needs the count to find the block
    // each record owns.
    sky.colourRecordCount = 3;
    sky.colourRecords = new AnimatedSky::ColourRecord[3];
    for (int i = 0; i < 3; ++i) sky.colourRecords[i].block = new uint8_t[8];
    sky.block = new uint8_t[8];
    sky.free();
    EXPECT_EQ(sky.meshTree, nullptr);
    EXPECT_EQ(sky.colourRecordCount, 0);
    sky.free();

    InputHolder& input = InputHolder::get();
    EXPECT_EQ(input.directInput, nullptr);
    // directInput is null here, so release has to work without an input device, twice in a row.
    input.release();
    input.release();
    for (uint8_t byte : input.state) EXPECT_EQ(byte, 0);

    EngineObjects::list().clear(false);
    EngineObjects::list().clear(false);
}

// Between calls the record is held in one of two places: by the caller through record, or by the
// near list through node. The calls take both by reference and swap them over, so exactly one is
// set until removeEntity clears both.
TEST(ReleaseTest, NearListInAndOutByRangeAndAtRest) {
    Meadow meadow;
    List<Meadow::Registration*>::Node* node = nullptr;
    Meadow::Registration* record = new Meadow::Registration();
    record->squaredRange = 100.0f;

    // Only x and z count: 3 * 3 + 4 * 4 = 25, whatever the heights 50 and -9.
    EXPECT_FLOAT_EQ(Meadow::squaredHorizontalDistance(vec3d(3, 50, 4), vec3d(0, -9, 0)), 25.0f);
    // The result is true although nothing is listed, so it does not say whether the record is
    // near.
    EXPECT_TRUE(meadow.updateNearRange(node, record, 150.0f));  // kept: still out of range
    EXPECT_EQ(node, nullptr);
    EXPECT_TRUE(meadow.updateNearRange(node, record, 25.0f));  // near: listed
    ASSERT_NE(node, nullptr);
    // The list has taken the record over, and the caller's pointer is emptied to match.
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(meadow.nearList.getCount(), 1);
    EXPECT_TRUE(meadow.updateNearRange(node, record, 99.0f));
    // The comparison is strict: 99 is inside a squared range of 100, while 100 itself is outside.
    // Dropping out of the list is reported as false and hands the record back.
    EXPECT_FALSE(meadow.updateNearRange(node, record, 100.0f));  // range not greater: out
    EXPECT_EQ(node, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(meadow.nearList.getCount(), 0);

    meadow.updateNearRange(node, record, 1.0f);
    meadow.leaveNearList(node, record);  // the body came to rest
    EXPECT_EQ(node, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(meadow.nearList.getCount(), 0);
    // With no node there is nothing to leave, and the caller must keep its record.
    meadow.leaveNearList(node, record);
    EXPECT_NE(record, nullptr);

    meadow.updateNearRange(node, record, 1.0f);
    // Unlike leaveNearList, this does not hand the record back; node and record both end up null.
    meadow.removeEntity(node, record);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(meadow.nearList.getCount(), 0);
}

TEST(ReleaseTest, EntityWithARecordThroughTheInstalledHooks) {
    // The hooks must be in place before the first update, since Entity reaches the scenery code
    // through them.
    Scenery::install();
    Entity entity(1);
    auto* record = new Entity::SceneryRecord();
    record->world = &entity.world;
    // A squared range of 1e6 is 1000 units, which keeps the record near throughout the test.
    record->squaredRange = 1e6f;
    auto* item = new Entity::SceneryRecord::SphereItem();
    item->local = vec3d(1, 0, 0);
    item->radius = 2.0f;
    record->spheres.pushBack(item);
    entity.nearRecord = record;
    // Row 3 of the matrix holds the translation, so the entity stands at x = 10.
    entity.world.m[3][0] = 10.0f;
    entity.update();  // near the camera: the record is listed
    ASSERT_NE(entity.nearNode, nullptr);
    EXPECT_EQ(entity.nearRecord, nullptr);
    entity.update();  // listed: its items follow the entity
    // Local x of 1 plus the entity's 10 gives 11. With radius 2 the box then starts at 9, and the
    // squared radius is 4. Reading through record is still valid because the list holds the same
    // object.
    EXPECT_FLOAT_EQ(item->centre.x, 11.0f);
    EXPECT_FLOAT_EQ(record->box.min.x, 9.0f);
    EXPECT_FLOAT_EQ(item->squaredRadius, 4.0f);
    Entity::sceneryHooks().leaveNearList(entity);  // its body came to rest
    EXPECT_EQ(entity.nearNode, nullptr);
    EXPECT_EQ(entity.nearRecord, record);
    entity.update();  // moved again, still near: listed again
    ASSERT_NE(entity.nearNode, nullptr);
    entity.clear();  // the record goes with the entity's other parts
    EXPECT_EQ(entity.nearNode, nullptr);
    // The near list belongs to the shared Meadow, so an entry left behind would point into an
    // entity that no longer exists.
    EXPECT_EQ(Meadow::get().nearList.getCount(), 0);
}
