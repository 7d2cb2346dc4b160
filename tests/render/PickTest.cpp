/*
 * Casts rays and box queries at a scene of flat quads and checks which part, point, distance and
 * triangle come back. Two tests call the ray-box and ray-triangle tests directly; the others place
 * entities through a fixture and go through Scene::pick or Scene::collectTriangles. A mesh is
 * built together with its triangle tree, addMesh moves the tree to a mesh group shared by the
 * parts of that mesh, and the queries then run against those groups. Mouse callbacks write to one
 * static log, and the terrain hook is static as well, so the fixture resets both between tests.
 */
#include "render/Entity.h"
#include "render/EntityMeshPart.h"
#include "render/Mesh.h"
#include "render/MeshGroup.h"
#include "render/Scene.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using EntityMesh = Mesh<Entity::MeshVertex>;

// Quads in the plane z = 0 facing -z (toward a viewer on the negative z side), each given as
// x0, x1, y0, y1; two triangles each.
void addQuads(EntityMesh& mesh, std::initializer_list<std::array<float, 4>> quads) {
    for (const auto& q : quads) {
        const vec3d corners[4] = {vec3d(q[0], q[2], 0), vec3d(q[0], q[3], 0), vec3d(q[1], q[3], 0), vec3d(q[1], q[2], 0)};
        // Taken before the corners are appended, so the second quad's indices start at 4 instead
        // of pointing back at the first quad.
        const int first = *mesh.vertexCountRef();
        for (const vec3d& c : corners) {
            VertexInterface& v = mesh.vertex((*mesh.vertexCountRef())++);
            *v.positionPtr() = c;
            *v.normalPtr() = vec3d(0, 0, -1);
        }
        // This winding gives the normal -z: for corners 0, 1, 2 the edges (0, h, 0) and (w, h, 0)
        // have the cross product (0, 0, -wh). Picking is one-sided, so reversing the order would
        // make the quads invisible to rays coming from negative z. Both triangles begin with
        // corner 0, which the box query test relies on.
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) mesh.index((*mesh.indexCountRef())++) = static_cast<short>(first + i);
    }
    // Bounds and tree are computed last because they describe the finished vertices and indices.
    mesh.computeBounds();
    MeshTools::buildTriangleTree(mesh);
}

// A square of side 2 * half around the origin. The caller owns the mesh and can place it several
// times; the parts then share one group.
std::unique_ptr<EntityMesh> quadMesh(const char* name, float half = 1.0f) {
    auto mesh = std::make_unique<EntityMesh>(Entity::MeshVertex::format, String(name));
    addQuads(*mesh, {{-half, half, -half, half}});
    return mesh;
}

struct Clicks {
    std::vector<std::pair<Entity::MeshPart*, int>> calls;
};
// The callback is a plain function without a context argument, so it reaches its log through this
// static. The log outlives a test, which is why the fixture's constructor empties it.
Clicks& clicks() {
    static Clicks c;
    return c;
}
void onMouse(Entity::MeshPart* part, PickInfo* info) { clicks().calls.push_back({part, info->event}); }

// Owns the entities a test places. Its destructor runs after the test body, so the test's local
// meshes are already gone while entities and groups still exist. Entities go first, then whatever
// groups remain.
struct PickFixture : ::testing::Test {
    std::vector<std::unique_ptr<Entity>> entities;
    PickFixture() { clicks().calls.clear(); }
    ~PickFixture() override {
        entities.clear();
        // The hook would otherwise stay set for later tests and put terrain into their picks.
        Scene::terrainRay() = nullptr;
        Entity::freeAll(false);
        MeshGroup::freeAll();
    }
    // Places one part of the mesh at a world position. The returned reference stays valid when the
    // vector grows, since the vector holds pointers to the entities. Row 3 of world is the
    // translation, and update() has to follow the change to it.
    Entity& at(EntityMesh& mesh, float x, float y, float z) {
        entities.push_back(std::make_unique<Entity>(1));
        Entity& e = *entities.back();
        Entity::MeshPart* part = e.addMesh(mesh, 0, 0, 0, 1);
        part->mouseCallback = onMouse;
        e.world.m[3][0] = x;
        e.world.m[3][1] = y;
        e.world.m[3][2] = z;
        e.update();
        return e;
    }
    // Shoots from z = -50 to z = 150, a segment of length 200, so a surface at world z is hit at
    // distance z + 50: z = 10 gives 60, or t = 0.3. On a hit, end is overwritten with the hit
    // point; on a miss it keeps the segment's end.
    static PickResult pickAlongZ(vec3d& end, float* distance = nullptr, float x = 0.0f, float y = 0.0f) {
        vec3d start(x, y, -50.0f);
        end.set(x, y, 150.0f);
        return Scene::pick(&start, &end, distance, 2, 0, PickInfo::kPress);
    }
};

}  // namespace

// t counts in lengths of the direction vector: 4 units at direction length 10 give 0.4. With the
// box behind the origin the result is still a hit, with the negative t of the face nearest the
// origin (-4, not -6 for the far one), so a caller has to check the sign.
TEST(SceneRayTest, RayAgainstAxisAlignedBox) {
    BoundingBox box;
    box.min.set(-1, -1, -1);
    box.max.set(1, 1, 1);
    struct {
        vec3d origin, direction;
        bool hit;
        float t;
        const char* what;
    } rows[] = {
        {{0, 0, -5}, {0, 0, 1}, true, 4.0f, "front face"},
        {{0, 0, -5}, {0, 0, 10}, true, 0.4f, "unnormalised direction"},
        {{-5, 0.5f, 0}, {1, 0, 0}, true, 4.0f, "x face"},
        {{0, 0, -5}, {0, 0, -1}, true, -4.0f, "face behind the origin"},
        {{0.5f, 0, 0}, {0, 0, 1}, true, 0.0f, "origin inside"},
        {{5, 0, -5}, {0, 0, 1}, false, 0.0f, "parallel outside the x slab"},
        {{0, 3, -5}, {0, 0.1f, 1}, false, 0.0f, "passes above"},
        {{1, 1, -5}, {0, 0, 1}, true, 4.0f, "along an edge, bounds included"},
    };
    for (const auto& row : rows) {
        // The odd start value shows that a miss also writes t: those rows expect 0, not 99.
        float t = 99.0f;
        EXPECT_EQ(Scene::intersectRayBox(row.direction, row.origin, box, t), row.hit) << row.what;
        EXPECT_NEAR(t, row.t, 1e-5f) << row.what;
    }
}

TEST(SceneRayTest, OneSidedTriangle) {
    MeshTools::Triangle tri;
    // The triangle is the half of the square where y >= x, so (-0.5, 0.5) lies inside and (0.5,
    // -0.5) outside. A hit needs t strictly below best: with best = 1 a hit at the segment's very
    // end is refused, and so is a second one at an equal t.
    tri.set(vec3d(-1, -1, 0), vec3d(-1, 1, 0), vec3d(1, 1, 0), 0, 1, 2);  // normal -z
    struct {
        vec3d origin, direction;
        float best;
        bool hit;
        const char* what;
    } rows[] = {
        {{-0.5f, 0.5f, -2}, {0, 0, 4}, 1.0f, true, "front"},
        {{-0.5f, 0.5f, 2}, {0, 0, -4}, 1.0f, false, "back"},
        {{0.5f, -0.5f, -2}, {0, 0, 4}, 1.0f, false, "outside the corners"},
        {{-0.5f, 0.5f, -2}, {0, 0, 2}, 1.0f, false, "at the segment end"},
        {{-0.5f, 0.5f, -2}, {0, 0, 4}, 0.5f, false, "not nearer than best"},
        {{-0.5f, 0.5f, 2}, {0, 0, 4}, 1.0f, false, "behind the start"},
    };
    for (const auto& row : rows) {
        float t = 0.0f;
        EXPECT_EQ(Scene::intersectTriangle(row.direction, row.origin, tri, row.best, t), row.hit) << row.what;
        // On a miss the value of t is left unchecked.
        if (row.hit) {
            EXPECT_NEAR(t, 0.5f, 1e-5f) << row.what;
        }
    }
}

TEST_F(PickFixture, NearestHitWinsAndItsCallbackRunsOnce) {
    auto mesh = quadMesh("Icon");
    // The farther part is added first, and both lie on the ray, so the result must come from
    // comparing distances.
    Entity& far = at(*mesh, 0, 0, 20);
    Entity& near = at(*mesh, 0, 0, 10);
    near.parts.first()->element->hidden = 1;  // hidden parts can still be picked
    EXPECT_EQ(MeshGroup::instances().getCount(), 1);
    EXPECT_EQ(mesh->getTree(), nullptr);  // the group owns the tree now

    vec3d end;
    float distance = 0.0f;
    PickResult result = pickAlongZ(end, &distance, 0.3f, -0.2f);
    ASSERT_EQ(result.kind, PickResult::kMeshPart);
    EXPECT_EQ(result.part->entity, &near);
    EXPECT_NEAR(end.z, 10.0f, 1e-3f);
    EXPECT_NEAR(end.x, 0.3f, 1e-5f);
    EXPECT_NEAR(distance, 60.0f, 1e-2f);
    // The hit is also kept in the part's own space, where the quad lies at z = 0 although the
    // world hit is at z = 10.
    EXPECT_NEAR(Scene::lastPartSpaceHit().z, 0.0f, 1e-3f);
    EXPECT_NEAR(OrientedBox::rayHitNormal().z, -1.0f, 1e-3f);  // the hit face's normal
    ASSERT_EQ(clicks().calls.size(), 1u);
    EXPECT_EQ(clicks().calls[0].first->entity, &near);
    (void)far;
}

TEST_F(PickFixture, RayBetweenTrianglesGoesOnToFartherParts) {
    auto frame = std::make_unique<EntityMesh>(Entity::MeshVertex::format, String("Frame"));
    addQuads(*frame, {{-2, -0.5f, -2, 2}, {0.5f, 2, -2, 2}});  // a gap at |x| < 0.5
    auto mesh = quadMesh("Icon");
    // The ray at x = 0 enters the frame's bounds at z = 10 but passes through the gap, so a hit on
    // the bounds alone must not end the search.
    at(*frame, 0, 0, 10);
    Entity& behind = at(*mesh, 0, 0, 30);
    vec3d end;
    PickResult result = pickAlongZ(end);
    ASSERT_EQ(result.kind, PickResult::kMeshPart);
    EXPECT_EQ(result.part->entity, &behind);
    EXPECT_NEAR(end.z, 30.0f, 1e-3f);

    // From behind, every quad shows its back: nothing is hit and end stays.
    vec3d start(0, 0, 100), back(0, 0, -100);
    EXPECT_EQ(Scene::pick(&start, &back, nullptr, 2, 0, PickInfo::kHover).kind, PickResult::kNothing);
    EXPECT_EQ(back.z, -100.0f);
    // The one call comes from the first pick; the missed hover pick added none.
    EXPECT_TRUE(clicks().calls.size() == 1u);
}

TEST_F(PickFixture, MoreThanSixteenCandidatesStillGiveTheNearest) {
    auto mesh = quadMesh("Icon");
    // Forty parts from z = 80 down to z = 2. Keeping just the first sixteen found in this order
    // would lose the nearest one.
    for (int i = 40; i >= 1; --i) at(*mesh, 0, 0, 2.0f * i);  // nearest added last
    vec3d end;
    PickResult result = pickAlongZ(end);
    ASSERT_EQ(result.kind, PickResult::kMeshPart);
    EXPECT_EQ(result.part->entity, entities.back().get());
    EXPECT_NEAR(end.z, 2.0f, 1e-3f);
}

TEST_F(PickFixture, SegmentEndAndEmptyScene) {
    vec3d start(0, 0, -50), end(0, 0, 150);
    EXPECT_EQ(Scene::pick(&start, &end, nullptr, 2, 0, 0).kind, PickResult::kNothing);
    EXPECT_EQ(end.z, 150.0f);

    auto mesh = quadMesh("Icon");
    at(*mesh, 0, 0, 150);  // exactly at the segment's end: t = 1 is not a hit
    // The first pick missed and left end at z = 150, so the same segment can be used again.
    EXPECT_EQ(Scene::pick(&start, &end, nullptr, 2, 0, 0).kind, PickResult::kNothing);
    EXPECT_TRUE(clicks().calls.empty());
}

TEST_F(PickFixture, LastPartOfAGroupRemovedThenANewOneFromTheSameMesh) {
    auto mesh = quadMesh("Icon");  // lives on, like the icon block mesh
    entities.push_back(std::make_unique<Entity>(1));
    entities.back()->addMesh(*mesh, 0, 0, 0, 1);
    entities.back()->update();
    entities.clear();  // the last icon goes, and its group with it
    EXPECT_EQ(MeshGroup::instances().getCount(), 0);

    Entity& icon = at(*mesh, 0, 0, 5);
    // The first group took the mesh's tree and went away with it, yet the new group must have one,
    // or there would be no triangles to test the ray against.
    ASSERT_NE(MeshGroup::instances().first()->element->tree, nullptr);
    vec3d end;
    PickResult result = pickAlongZ(end);
    ASSERT_EQ(result.kind, PickResult::kMeshPart);
    EXPECT_EQ(result.part->entity, &icon);
    ASSERT_NE(Scene::lastTriangle(), nullptr);
}

namespace {
float terrainAt = 0.0f;
// Stands in for the terrain: it reports a hit at terrainAt, in world units along the segment, and
// none when that lies past the segment's end, leaving distance alone.
bool terrain(const vec3d& start, const vec3d& end, float& distance, int32_t) {
    const float length = (end - start).length();
    if (terrainAt > length) return false;
    distance = terrainAt;
    return true;
}
}  // namespace

TEST_F(PickFixture, MeshWinsATieWithTheTerrain) {
    Scene::terrainRay() = terrain;
    auto mesh = quadMesh("Icon");
    at(*mesh, 0, 0, 10);
    struct {
        float terrainDistance;
        // The part at z = 10 is 60 from the start, so the rows put the terrain level with it, one
        // unit nearer and one unit farther.
        int32_t kind;
    } rows[] = {{60.0f, PickResult::kMeshPart}, {59.0f, PickResult::kTerrain}, {61.0f, PickResult::kMeshPart}};
    for (const auto& row : rows) {
        terrainAt = row.terrainDistance;
        // Each row counts its own calls; a part that loses to the terrain must not get its
        // callback.
        clicks().calls.clear();
        vec3d end;
        float distance = 0.0f;
        PickResult result = pickAlongZ(end, &distance);
        EXPECT_EQ(result.kind, row.kind) << row.terrainDistance;
        EXPECT_EQ(result.part != nullptr, row.kind == PickResult::kMeshPart);
        EXPECT_EQ(clicks().calls.size(), row.kind == PickResult::kMeshPart ? 1u : 0u);
    }
}

namespace {
// Keeps the first corner of each triangle, so the vector's size is also the number of triangles
// found. The vector arrives through the context pointer given to collectTriangles.
void countTriangle(const vec3d& c0, const vec3d&, const vec3d&, void* context) {
    static_cast<std::vector<vec3d>*>(context)->push_back(c0);
}
}  // namespace

TEST_F(PickFixture, BoxQueryFindsTrianglesOfRotatedStaticParts) {
    auto mesh = quadMesh("Icon");
    Entity& rotated = at(*mesh, 0, 0, 0);
    rotated.world.setRotationZ(90.0f);
    rotated.update();
    // Over the quad's right edge: its two extreme corners turned into part space do not bound
    // it (they give y from -0.5 down to -1.5, an empty range beside the quad), its eight do.
    BoundingBox query;
    query.min.set(0.5f, -0.9f, -0.1f);
    query.max.set(1.5f, -0.5f, 0.1f);
    query.updateCentre();
    std::vector<vec3d> found;
    Scene::collectTriangles(query, countTriangle, &found);
    // After the turn the quad's diagonal is x + y = 0, and the query spans sums from -0.4 to 1, so
    // it touches both triangles. Both start at the same corner, so the checks below hold whichever
    // is reported first.
    ASSERT_EQ(found.size(), 2u);
    // Corners come out in world space: local (-1, -1) turned by 90 degrees is (1, -1).
    EXPECT_NEAR(found[0].x, 1.0f, 1e-4f);
    EXPECT_NEAR(found[0].y, -1.0f, 1e-4f);

    query.min.set(5, 5, -0.1f);
    query.max.set(6, 6, 0.1f);
    found.clear();
    Scene::collectTriangles(query, countTriangle, &found);
    EXPECT_TRUE(found.empty());

    // A part whose entity has a rigid body is left to the physics engine.
    query.min.set(-1, -1, -1);
    query.max.set(1, 1, 1);
    // Only the pointer being set matters here; it does not point at a real body, so it is cleared
    // again before the entity is destroyed.
    rotated.physics = reinterpret_cast<Entity::Physics*>(&rotated);
    Scene::collectTriangles(query, countTriangle, &found);
    rotated.physics = nullptr;
    EXPECT_TRUE(found.empty());
}
