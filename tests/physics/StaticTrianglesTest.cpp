// Bodies against the static triangles of meshes whose entities have no body of their own: such
// an entity is a floor for the icons that have one.
#include "PhysicsFixture.h"

#include "render/EntityMeshPart.h"
#include "render/Mesh.h"
#include "render/MeshGroup.h"

namespace {

using EntityMesh = Mesh<Entity::MeshVertex>;

// A square plate of two triangles in the plane z = 0, half the given size across.
std::unique_ptr<EntityMesh> plate(float half) {
    auto mesh = std::make_unique<EntityMesh>(Entity::MeshVertex::format, String("Plate"));
    const vec3d corners[4] = {vec3d(-half, -half, 0), vec3d(-half, half, 0), vec3d(half, half, 0), vec3d(half, -half, 0)};
    for (const vec3d& c : corners) {
        VertexInterface& v = mesh->vertex((*mesh->vertexCountRef())++);
        *v.positionPtr() = c;
        *v.normalPtr() = vec3d(0, 0, -1);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) mesh->index((*mesh->indexCountRef())++) = static_cast<short>(i);
    mesh->computeBounds();
    MeshTools::buildTriangleTree(*mesh);
    return mesh;
}

int& terrainContacts() {
    static int count = 0;
    return count;
}
void countTerrainContacts(Entity*, Entity::Physics::Contact* contact) {
    if (!contact->otherEntity && !contact->otherBody) ++terrainContacts();
}

class StaticTriangles : public PhysicsTest {
protected:
    void TearDown() override {
        PhysicsTest::TearDown();
        Entity::freeAll(false);
        MeshGroup::freeAll();
    }
    // An entity that never asks for a body, drawing the mesh.
    Entity* makeStatic(EntityMesh& mesh) {
        entities.push_back(std::make_unique<Entity>(1));
        Entity* entity = entities.back().get();
        entity->addMesh(mesh, 0, 0, 0, 1);
        return entity;
    }
};

TEST_F(StaticTriangles, BodyComesToRestOnAnEntityWithoutABody) {
    Entity* block = makeEntity(vec3d(0.85f, 0.85f, 0.1275f), 0.614f);
    ASSERT_NE(block->physics, nullptr);
    block->physics->setPosition(vec3d(0.2f, -0.1f, -1.0f));
    block->physics->setCollisionHandler(countTerrainContacts);
    terrainContacts() = 0;

    auto mesh = plate(2.0f);
    Entity* floor = makeStatic(*mesh);
    floor->world.m[3][2] = 1.0f;
    floor->update();

    run(150);
    EXPECT_NEAR(position(block).z, 1.0f - 0.1275f * 0.5f, 0.002f) << "not resting flat on the plate";
    EXPECT_TRUE(block->physics->isIdle());
    EXPECT_GT(terrainContacts(), 0);
}

TEST_F(StaticTriangles, PlateMovedWhileTheBodyFallsIsWhereTheBodyLands) {
    Entity* block = makeEntity(vec3d(0.85f, 0.85f, 0.1275f), 0.614f);
    block->physics->setPosition(vec3d(0.2f, -0.1f, -1.0f));

    // The plate lies far below at first, then rises under the falling block: the steps after
    // the move must search it where it is now.
    auto mesh = plate(2.0f);
    Entity* floor = makeStatic(*mesh);
    floor->world.m[3][2] = 3.0f;
    floor->update();
    run(3);
    ASSERT_LT(position(block).z, 0.5f) << "the block should still be in the air";
    floor->world.m[3][2] = 1.0f;
    floor->update();
    run(150);
    EXPECT_NEAR(position(block).z, 1.0f - 0.1275f * 0.5f, 0.002f) << "not resting on the plate where it moved";
}

}  // namespace
