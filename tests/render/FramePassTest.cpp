// The front end of the entity render: which parts each pass lists (the visibility filter, octree
// culling against the camera and the projectors' frustums) and the order of the passes, read
// from the lists a recording backend receives.
#include "render/FramePass.h"

#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/EntityMeshPart.h"
#include "render/Projector.h"

#include "FakeBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The group is allocated here and stays in the global group list until MeshGroup::freeAll. Its box
// reaches one unit from the centre on each axis, which keeps the culling cases easy to work out by
// hand. The returned list node is what attachPart takes.
List<MeshGroup*>::Node* makeGroup(const char* name) {
    MeshGroup* group = new MeshGroup;
    group->name = String(name);
    group->box.halfSize[0] = group->box.halfSize[1] = group->box.halfSize[2] = 1.0f;
    return group->registerInstance();
}

// Pass first as true for the first part that uses a group: refCount then stays as makeGroup left
// it. Each later part of the same group adds one, so the count matches the parts attached.
Entity::MeshPart* addPart(Entity& entity, List<MeshGroup*>::Node* node, bool first) {
    if (!first) ++node->element->refCount;
    return entity.attachPart(node, 0);
}

// Row 3 of the world matrix holds the translation. update() has to come after the writes so that
// it works from the new position, otherwise the culling would go by the old place.
void place(Entity& entity, float x, float y, float z) {
    entity.world.m[3][0] = x;
    entity.world.m[3][1] = y;
    entity.world.m[3][2] = z;
    entity.update();
}

// Flattens the runs in their order, so a test can compare parts without caring how they are
// grouped.
std::vector<Entity::MeshPart*> partsOf(const DrawList& list) {
    std::vector<Entity::MeshPart*> parts;
    for (const DrawList::Run& run : list.runs()) parts.insert(parts.end(), run.parts.begin(), run.parts.end());
    return parts;
}

// The eye at the origin looking along +z with a 90 degree field of view.
struct FramePassFixture : ::testing::Test {
    // The camera frustum and the hidden groups are global, so both are saved before the body
    // overwrites the frustum. No view matrix goes into it: the planes of the bare projection
    // already are world planes for an eye at the origin. At 90 degrees the half width equals the
    // depth, 20 units at z = 20.
    FramePassFixture() : savedFrustum(Camera::get().frustum), savedGroups(CD3D::get().hiddenGroups) {
        matrix4d projection;
        projection.setPerspective(90.0f, 1.0f, 0.5f, 1000.0f);
        Frustum::fromMatrix(projection, Camera::get().frustum);
    }
    // The body runs before the members are destroyed, so the fake backend still exists while
    // entities and groups are freed. Entities go first because their parts refer to the groups.
    ~FramePassFixture() override {
        Entity::freeAll(false);
        MeshGroup::freeAll();
        Camera::get().frustum = savedFrustum;
        CD3D::get().hiddenGroups = savedGroups;
    }
    Frustum savedFrustum;
    uint32_t savedGroups;
    FakeBackend backend;
};

}  // namespace

// A part is listed when neither its entity nor itself is hidden, groupBits and hiddenGroups share
// no bit, and its box is in view. With bits 4, a mask of 4 hides the entity and a mask of 2 does
// not; an entity with no bits passes the mask 6 too.
TEST_F(FramePassFixture, MeshPassListsThePartsThatPassTheFilter) {
    struct Row {
        int entityHidden;
        uint32_t groupBits, hiddenGroups;
        int partHidden;
        float z;  // 20 in front of the camera, -20 behind it
        bool listed;
        const char* what;
    } rows[] = {
        {0, 0, 0, 0, 20, true, "plain"},
        {1, 0, 0, 0, 20, false, "hidden entity"},
        {0, 4, 4, 0, 20, false, "hidden group"},
        {0, 4, 2, 0, 20, true, "other group hidden"},
        {0, 0, 6, 0, 20, true, "no group bits"},
        {0, 0, 0, 1, 20, false, "hidden part"},
        {0, 0, 0, 0, -20, false, "outside the frustum"},
    };
    for (const Row& row : rows) {
        auto node = makeGroup("block");
        Entity entity(1);
        Entity::MeshPart* part = addPart(entity, node, true);
        place(entity, 0, 0, row.z);
        entity.hidden = row.entityHidden;
        entity.groupBits = row.groupBits;
        part->hidden = row.partHidden;
        CD3D::get().hiddenGroups = row.hiddenGroups;

        Entity::renderAll(0);
        ASSERT_EQ(backend.count("meshPass"), 1) << row.what;
        EXPECT_EQ(backend.meshPass.partCount(), row.listed ? 1u : 0u) << row.what;
        EXPECT_EQ(backend.meshPass.runs().size(), row.listed ? 1u : 0u) << row.what << ": no run without parts";
        // Visibility records only the frustum test, so entities hidden by a flag or by their group
        // still read as inside at z = 20.
        EXPECT_EQ(entity.visibility, row.z > 0 ? Frustum::kInside : Frustum::kOutside) << row.what;
        // The backend outlives the row, so its call list is emptied to let the next row count
        // exactly one mesh pass again.
        backend.calls.clear();
        entity.free();
        MeshGroup::freeAll();
    }
}

// The plate is attached before any block, yet the block run must come first because that group was
// made first. This calls collectMeshPass directly instead of renderAll.
TEST_F(FramePassFixture, RunsFollowTheGroupsAndNodesOutsideAreSkipped) {
    auto blocks = makeGroup("block");
    auto plates = makeGroup("plate");
    Entity near(1), far(1), behind(1);
    Entity::MeshPart* nearPlate = addPart(near, plates, true);
    Entity::MeshPart* nearBlock = addPart(near, blocks, true);
    Entity::MeshPart* farBlock = addPart(far, blocks, false);
    // It shares the plate group with the near entity, so failing to skip its node would show up as
    // a second part in the plate run.
    addPart(behind, plates, false);
    place(near, 0, 0, 20);
    place(far, 5, 0, 300);
    place(behind, 0, 0, -300);

    // Runs in the groups' load order, each group's parts together.
    DrawList list;
    FramePass::collectMeshPass(list, Camera::get().frustum, 0);
    ASSERT_EQ(list.runs().size(), 2u);
    EXPECT_EQ(list.runs()[0].group, blocks->element);
    EXPECT_EQ(list.runs()[1].group, plates->element);
    std::vector<Entity::MeshPart*> blockParts = list.runs()[0].parts;
    ASSERT_EQ(blockParts.size(), 2u);
    // The order of parts inside one run is not fixed, so both orders are accepted.
    EXPECT_TRUE((blockParts[0] == nearBlock && blockParts[1] == farBlock) ||
                (blockParts[0] == farBlock && blockParts[1] == nearBlock));
    EXPECT_EQ(list.runs()[1].parts, std::vector<Entity::MeshPart*>{nearPlate})
        << "an entity never tested counts as inside, but its octree node behind the camera is skipped";
}

// At z = 50 a 30 degree cone reaches 50 * tan(15) = 13.4 units to each side, so from x = 20 it
// covers about 6.6 to 33.4. The left entity's box, -21 to -19, falls outside. The third entity, 3
// units up, is inside the cone and is left out only because its part is hidden.
TEST_F(FramePassFixture, ProjectorPassLeavesOutOwnerDisabledAndOutsideEntities) {
    auto blocks = makeGroup("block");
    Entity left(1), right(1), hiddenRight(1);
    addPart(left, blocks, true);
    Entity::MeshPart* rightPart = addPart(right, blocks, false);
    addPart(hiddenRight, blocks, false)->hidden = 1;
    place(left, -20, 0, 50);
    place(right, 20, 0, 50);
    place(hiddenRight, 20, 3, 50);

    // Each projector looks along +z from x = 20 with a narrow cone: it reaches the right side only.
    Projector owned, disabled, plain;
    for (Projector* p : {&owned, &disabled, &plain}) {
        p->setDirection(vec3d(0, 0, 1));
        p->pose.m[3][0] = 20.0f;
        // The view has to be rebuilt after direction and position are set, because the frustum
        // below is taken from view * projection and so ends up in world space.
        p->updateView();
        p->projection.setPerspective(30.0f, 1.0f, 1.0f, 100.0f);
        Frustum::fromMatrix(p->view * p->projection, p->frustum);
        Projector::registerProjector(p);
    }
    // Both fields are set after registration, so the pass must read them when it renders. An owned
    // projector keeps its entry even with no parts left, while a disabled one gets no entry.
    owned.owner = &right;
    disabled.disabled = 1;

    Entity::renderAll(1);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"meshPass", "projectorPass"}))
        << "the projector pass follows the mesh pass, which puts the parts' states back";
    // The camera sees both sides at this depth, so the left and right parts are listed and the
    // hidden one is not.
    EXPECT_EQ(backend.meshPass.partCount(), 2u);
    ASSERT_EQ(backend.projectorPass.size(), 2u) << "the disabled projector is not in the pass";
    EXPECT_EQ(backend.projectorPass[0].projector, &owned);
    EXPECT_EQ(backend.projectorPass[0].parts.partCount(), 0u) << "its own entity is left out";
    EXPECT_EQ(backend.projectorPass[1].projector, &plain);
    EXPECT_EQ(partsOf(backend.projectorPass[1].parts), std::vector<Entity::MeshPart*>{rightPart});

    backend.calls.clear();
    // With the argument 0 no projector pass is issued, although all three projectors are still
    // registered.
    Entity::renderAll(0);
    EXPECT_EQ(backend.calls, std::vector<std::string>{"meshPass"});

    // The projectors live on this stack frame, so they must leave the global registration before
    // the test returns.
    for (Projector* p : {&owned, &disabled, &plain}) Projector::unregisterProjector(p);
}
