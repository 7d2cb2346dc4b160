/*
 * Runs entities through placement, drawing and teardown while checking the global lists of
 * entities and mesh groups. The usual path is makeGroup, then attachPart on the returned node,
 * then place, whose update derives the world box, the octree cells and each part's spot in its
 * group's tree. Parts that use a group together each hold one of its references, which share adds
 * by hand. Because the lists outlive a single case, the fixture empties them afterwards.
 */
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/MeshGroup.h"

#include "base/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>

namespace {

// A group of a box mesh spanning lo..hi in mesh space, as a loaded mesh would give it.
List<MeshGroup*>::Node* makeGroup(const char* name, const vec3d& lo, const vec3d& hi) {
    // Box and half sizes come from the two corners: -0.5 to 127.5 on x gives centre 63.5 and half
    // size 64. The returned list node carries one reference, which the first attachPart takes
    // over.
    MeshGroup* group = new MeshGroup;
    group->name = String(name);
    group->box.centre = (lo + hi) * 0.5f;
    group->box.halfSize[0] = hi.x - group->box.centre.x;
    group->box.halfSize[1] = hi.y - group->box.centre.y;
    group->box.halfSize[2] = hi.z - group->box.centre.z;
    return group->registerInstance();
}

// attachPart does not count a reference itself, so this raises refCount first. Without that, the
// group would be deleted with the first part released while another part still used it.
Entity::MeshPart* share(Entity& entity, List<MeshGroup*>::Node* node) {
    ++node->element->refCount;
    return entity.attachPart(node, 0);
}

// The translation sits in row 3 of the matrix. Cells, box and octree places follow only through
// update, so each call also raises updateCount by one.
void place(Entity& entity, float x, float y, float z) {
    entity.world.m[3][0] = x;
    entity.world.m[3][1] = y;
    entity.world.m[3][2] = z;
    entity.update();
}

class CountingEntity : public Entity {
public:
    CountingEntity() : Entity(1) {}
    void preDraw() override { ++pre; }
    void postDraw() override { ++post; }
    int pre = 0, post = 0;
};

struct EntityFixture : ::testing::Test {
    // Entities go first: releasing their parts drops group references and deletes the groups that
    // reach zero. MeshGroup::freeAll then takes the groups that still have references left over.
    ~EntityFixture() override {
        Entity::freeAll(false);
        MeshGroup::freeAll();
    }
};

}  // namespace

// Unknown visibility has to differ from kOutside, or an entity whose visibility was never computed
// would pass for a culled one.
TEST_F(EntityFixture, NewEntityHasNoCellsAndUnknownVisibility) {
    Entity entity(2);
    EXPECT_EQ(entity.getType(), 2);
    EXPECT_EQ(entity.visibility, Entity::kVisibilityUnknown);
    EXPECT_NE(entity.visibility, Frustum::kOutside);
    EXPECT_EQ(entity.cellMin.x, intvec3d::kAbsent);
    EXPECT_EQ(entity.cellMax.z, intvec3d::kAbsent);
    EXPECT_EQ(entity.listNode, nullptr);
    EXPECT_EQ(Entity::entityList().getCount(), 0);
    entity.free();  // without parts: the list stays as it is
    EXPECT_EQ(Entity::entityList().getCount(), 0);
}

TEST_F(EntityFixture, CellsOfTheWorldBox) {
    // The part's box spans x = -0.5 .. 127.5 around the entity's position.
    struct {
        // Cells are 128 wide and round down, not towards zero. At x = -256 the box runs from
        // -256.5 to -128.5, which gives cells -3 and -2; truncation would give -2 and -1.
        float x;
        int32_t cellMinX, cellMaxX;
    } rows[] = {
        {0.0f, -1, 0},
        {0.5f, 0, 1},       // 0 .. 128
        {-127.5f, -1, 0},   // exactly -128 .. 0: -128 lies in cell -1 like the rest of [-128, 0)
        {-128.0f, -2, -1},  // -128.5 .. -0.5
        {-256.0f, -3, -2},
    };
    auto node = makeGroup("block", vec3d(-0.5f, -1, -1), vec3d(127.5f, 1, 1));
    Entity entity(1);
    entity.attachPart(node, 0);
    for (const auto& row : rows) {
        place(entity, row.x, 0, 0);
        EXPECT_EQ(entity.cellMin.x, row.cellMinX) << row.x;
        EXPECT_EQ(entity.cellMax.x, row.cellMaxX) << row.x;
        EXPECT_EQ(entity.cellMin.y, -1);
        EXPECT_EQ(entity.cellMax.y, 0);
    }
    // One update for each of the five rows; attaching the part adds none.
    EXPECT_EQ(entity.updateCount, 5);
    EXPECT_NEAR(entity.box.centre.x, -256.0f + 63.5f, 1e-3f);
    EXPECT_NEAR(entity.box.halfSize[0], 64.0f, 1e-4f);
    // bounds stays in the entity's own space, so the last row's move to -256 shows in box but not
    // here.
    EXPECT_NEAR(entity.bounds.min.x, -0.5f, 1e-6f);
}

TEST_F(EntityFixture, PartsMoveInTheOctreeOnlyWhenACellBoundaryIsCrossed) {
    auto node = makeGroup("icon", vec3d(-1, -1, -0.1f), vec3d(1, 1, 0.1f));
    MeshGroup* group = node->element;
    Entity anchor(1), mover(1);
    // The anchor ends up in cell 7 on x (1000 / 128), so the group's tree holds a second, distant
    // element and does not vanish when the mover leaves its node.
    anchor.attachPart(node, 0);
    Entity::MeshPart* part = share(mover, node);
    place(anchor, 1000, 10, 10);
    place(mover, 10, 10, 10);
    ASSERT_NE(part->octreeNode, nullptr);
    MeshGroup::PartTree::Node* before = part->octreeNode;
    MeshGroup::PartTree::ListNode* entry = part->octreeListNode;

    place(mover, 100, 50, 20);  // still cells 0..0
    EXPECT_EQ(part->octreeNode, before);
    EXPECT_EQ(part->octreeListNode, entry);

    // A part added later is placed by the next update even though the cells stay.
    auto other = makeGroup("label", vec3d(-1, -1, -1), vec3d(1, 1, 1));
    Entity::MeshPart* late = mover.attachPart(other, 0);
    place(mover, 100, 50, 20);
    ASSERT_NE(late->octreeNode, nullptr);
    // It is the only part of its group, so the tree's root is the very node that holds it.
    EXPECT_EQ(other->element->octree, late->octreeNode);
    EXPECT_EQ(part->octreeListNode, entry);

    // The box spans 299 to 301 on x, and 299 / 128 rounds down to 2, so the part has to leave its
    // old node.
    place(mover, 300, 50, 20);  // cell 2 on x
    EXPECT_NE(part->octreeNode, before);
    EXPECT_EQ(part->octreeNode->elements.first()->element, part);
    EXPECT_EQ(mover.cellMin.x, 2);
    // The old node was pruned: every leaf of the tree holds an element.
    std::function<void(MeshGroup::PartTree::Node*)> check = [&](MeshGroup::PartTree::Node* n) {
        // A node with neither elements nor children would be a leftover of the move.
        EXPECT_TRUE(n->elements.getCount() > 0 || n->hasChildren());
        for (auto* c : n->children)
            if (c) check(c);
    };
    check(group->octree);
}

TEST_F(EntityFixture, GroupsAreCountedAndDieWithTheirLastPart) {
    auto node = makeGroup("Icon", vec3d(-1, -1, -1), vec3d(1, 1, 1));
    Entity* a = new Entity(1);
    Entity* b = new Entity(1);
    a->attachPart(node, 0);
    share(*b, node);
    EXPECT_EQ(node->element->refCount, 2);
    place(*a, 0, 0, 0);
    place(*b, 500, 0, 0);
    EXPECT_EQ(Entity::entityList().getCount(), 2);

    // Deleting the entity gives back its one reference; the group and its octree live on for b's
    // part.
    delete a;
    ASSERT_EQ(MeshGroup::instances().getCount(), 1);
    EXPECT_EQ(node->element->refCount, 1);
    ASSERT_NE(node->element->octree, nullptr);
    EXPECT_EQ(Entity::entityList().getCount(), 1);

    b->clear();  // the parts go, the entity stays listed
    EXPECT_EQ(MeshGroup::instances().getCount(), 0);
    EXPECT_EQ(b->cellMin.x, intvec3d::kAbsent);
    EXPECT_EQ(Entity::entityList().getCount(), 1);
    delete b;
    EXPECT_EQ(Entity::entityList().getCount(), 0);
}

// An update that meets a NaN must leave cells and octree node as they were and return with the
// log's nesting depth balanced. A NaN has no cell, so placing by it would lose the parts.
TEST_F(EntityFixture, NonFiniteWorldKeepsThePartsWhereTheyAre) {
    LogCapture log;
    auto node = makeGroup("icon", vec3d(-1, -1, -1), vec3d(1, 1, 1));
    Entity entity(1);
    Entity::MeshPart* part = entity.attachPart(node, 0);
    place(entity, 5, 5, 5);
    MeshGroup::PartTree::Node* at = part->octreeNode;
    const int depth = Log::getDepth();
    place(entity, std::numeric_limits<float>::quiet_NaN(), 0, 0);
    EXPECT_EQ(Log::getDepth(), depth);
    EXPECT_EQ(part->octreeNode, at);
    EXPECT_EQ(entity.cellMin.x, 0);
    EXPECT_TRUE(log.contains("not finite"));

    // These values fit a float but not a 32-bit cell index, so the cells are clamped to plus or
    // minus kLimit. The last placement shows that the entity comes back from there normally.
    place(entity, 3e38f, -3e38f, 0);  // huge but finite: cells end at the limit
    EXPECT_EQ(entity.cellMax.x, OctreeCells::kLimit);
    EXPECT_EQ(entity.cellMin.y, -OctreeCells::kLimit);
    ASSERT_NE(part->octreeNode, nullptr);
    place(entity, 5, 5, 5);
    EXPECT_EQ(entity.cellMin.x, 0);
}

TEST_F(EntityFixture, HooksRunForDrawnEntitiesOnly) {
    Camera& camera = Camera::get();
    // The camera's frustum and the hidden groups are global, so both are saved here and put back
    // at the end for the tests that follow.
    Frustum saved = camera.frustum;
    matrix4d projection;
    projection.setPerspective(60.0f, 1.0f, 0.5f, 1000.0f);
    Frustum::fromMatrix(projection, camera.frustum);  // eye at the origin looking along +z

    auto node = makeGroup("icon", vec3d(-1, -1, -1), vec3d(1, 1, 1));
    CountingEntity front, behind, hidden, grouped, bare;
    front.attachPart(node, 0);
    share(behind, node);
    share(hidden, node);
    share(grouped, node);
    place(front, 0, 0, 10);
    place(behind, 0, 0, -10);
    place(hidden, 0, 0, 10);
    place(grouped, 0, 0, 10);
    // hidden and grouped stand exactly where front does, inside the frustum, so only their flags
    // can keep the hooks from running.
    hidden.hidden = 1;
    grouped.groupBits = 4;
    uint32_t savedGroups = CD3D::get().hiddenGroups;
    // Shares bit 4 with grouped.groupBits; one common bit is enough to skip the entity.
    CD3D::get().hiddenGroups = 4;

    Entity::renderAll(1);
    EXPECT_EQ(front.pre, 1);
    EXPECT_EQ(front.post, 1);
    EXPECT_EQ(front.visibility, Frustum::kInside);
    EXPECT_EQ(behind.pre + behind.post, 0);
    EXPECT_EQ(behind.visibility, Frustum::kOutside);
    EXPECT_EQ(hidden.pre + hidden.post, 0);
    EXPECT_EQ(hidden.visibility, Frustum::kInside);  // refreshed although hidden
    EXPECT_EQ(grouped.pre + grouped.post, 0);
    EXPECT_EQ(bare.pre + bare.post, 0);  // no parts: not listed
    EXPECT_EQ(bare.listNode, nullptr);

    CD3D::get().hiddenGroups = savedGroups;
    camera.frustum = saved;
}

namespace {
int shadowsMade = 0;
int shadowsDeleted = 0;
// Hands out a heap int behind a Shadow pointer, so the result is only a handle and must not be
// dereferenced as a shadow. deleteShadow casts it back to int before deleting, matching the
// allocation.
Entity::Shadow* fakeShadow(Entity&, float, float, float, float, float, uint8_t, int32_t) {
    ++shadowsMade;
    return reinterpret_cast<Entity::Shadow*>(new int(7));
}
void deleteShadow(Entity::Shadow* s) {
    ++shadowsDeleted;
    delete reinterpret_cast<int*>(s);
}
int noBodies() { return 0; }
}  // namespace

TEST_F(EntityFixture, OneShadowAtMostAndNoPhysicsWithoutBodies) {
    Entity::ShadowHooks savedShadow = Entity::shadowHooks();
    Entity::PhysicsHooks savedPhysics = Entity::physicsHooks();
    Entity::shadowHooks().create = fakeShadow;
    Entity::shadowHooks().destroy = deleteShadow;
    Entity::physicsHooks().freeBodyCount = noBodies;
    shadowsMade = shadowsDeleted = 0;
    {
        // The entity has to die inside this scope, while the fake destroy hook is still installed;
        // the saved hook would receive a pointer to an int.
        Entity entity(1);
        entity.createShadow(1, 2, 3, 4, 5, 6, 7);
        Entity::Shadow* first = entity.getShadow();
        // With a shadow present the create hook is not called again, so the first pointer and the
        // count of one both stay.
        entity.createShadow(1, 2, 3, 4, 5, 6, 7);
        EXPECT_EQ(entity.getShadow(), first);
        EXPECT_EQ(shadowsMade, 1);
        EXPECT_EQ(entity.createPhysics(1.0f, 0, nullptr), nullptr);
    }
    EXPECT_EQ(shadowsDeleted, 1);
    Entity::shadowHooks() = savedShadow;
    Entity::physicsHooks() = savedPhysics;
}

TEST_F(EntityFixture, WorldToLocal) {
    Entity entity(1);
    // A quarter turn points the local x axis along world y. The point (10, 2, 0) lies at (0, 2, 0)
    // from the entity, which is (2, 0, 0) in local space.
    entity.world.setRotationZ(90.0f);
    entity.world.m[3][0] = 10.0f;
    vec3d local;
    entity.worldToLocal(local, vec3d(10, 2, 0));
    EXPECT_NEAR(local.x, 2.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);

    // Without an inverse the point comes back as given: x stays 4, not 3, so not even the
    // translation is taken off.
    entity.world.set(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1);  // singular: unchanged
    entity.worldToLocal(local, vec3d(4, 5, 6));
    EXPECT_EQ(local.x, 4.0f);
    EXPECT_EQ(local.z, 6.0f);
}

TEST_F(EntityFixture, SceneShutdownWithEntitiesStillAlive) {
    auto node = makeGroup("Icon", vec3d(-1, -1, -1), vec3d(1, 1, 1));
    Entity* icon = new Entity(1);
    icon->attachPart(node, 0);
    place(*icon, 0, 0, 0);
    // The scene takes the parts and groups, but the entity object still belongs to the test, which
    // deletes it below.
    Entity::freeScene();
    EXPECT_EQ(MeshGroup::instances().getCount(), 0);
    EXPECT_EQ(Entity::entityList().getCount(), 0);
    EXPECT_EQ(icon->parts.getCount(), 0);
    delete icon;  // its parts went with the scene: nothing touches the deleted group
}

#if !defined(_WIN32)
// Entities still listed at process exit: the list never allocated them, so it must not delete
// them. The basket's entity is a member at an offset, as the wastebasket's is; deleting it is a
// free of memory that new never returned, which the native build's AddressSanitizer reports
// (the Windows heap gives no such guarantee, so the case runs natively only).
TEST(EntityExitDeathTest, ListedEntitiesAreLeftToTheirOwners) {
    struct Basket {
        int style = 1;
        Entity entity{2};
    };
    // The statement runs in a child process, so the listed basket never reaches this process's
    // lists. std::exit matters because it runs the static destructors, the list's among them.
    EXPECT_EXIT(
        {
            static Basket* basket = new Basket;  // still reachable at exit: not a leak
            auto node = makeGroup("Basket", vec3d(-1, -1, -1), vec3d(1, 1, 1));
            share(basket->entity, node);
            place(basket->entity, 0, 0, 0);
            std::exit(basket->style == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif
