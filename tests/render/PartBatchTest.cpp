// The batcher of the entity passes: which parts share a draw, in what order, and the world-space
// copies the shared draws are made of.
#include "render/PartBatch.h"

#include "render/EntityMeshPart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Stand-ins for device buffers: the batcher only asks whether a group has them.
IDirect3DVertexBuffer9* const kSomeVertexBuffer = reinterpret_cast<IDirect3DVertexBuffer9*>(16);
IDirect3DIndexBuffer9* const kSomeIndexBuffer = reinterpret_cast<IDirect3DIndexBuffer9*>(32);

Entity::MeshVertex vertex(float x, float y, float z, float nx, float ny, float nz) {
    Entity::MeshVertex v;
    v.position = vec3d(x, y, z);
    v.normal = vec3d(nx, ny, nz);
    v.texCoord = vec2d(x, y);
    return v;
}

struct PartBatchFixture : ::testing::Test {
    ~PartBatchFixture() override { freeScene(); }

    // The stand-in buffers go before the groups would release them.
    static void freeScene() {
        for (List<MeshGroup*>::Node* n = MeshGroup::instances().first(); n; n = n->next) {
            n->element->vertexBuffer = nullptr;
            n->element->indexBuffer = nullptr;
        }
        Entity::freeAll(true);
        MeshGroup::freeAll();
    }

    // A group of `triangles` triangles of the slanted face x + y = 1, three vertices each.
    List<MeshGroup*>::Node* makeGroup(const char* name, int triangles = 1) {
        MeshGroup* group = new MeshGroup;
        group->name = String(name);
        const float n = 1.0f / std::sqrt(2.0f);
        for (int t = 0; t < triangles; ++t) {
            group->vertices.push_back(vertex(1, 0, 0, n, n, 0));
            group->vertices.push_back(vertex(0, 1, 0, n, n, 0));
            group->vertices.push_back(vertex(0, 1, 1, n, n, 0));
            for (int i = 0; i < 3; ++i) group->indices.push_back(static_cast<uint16_t>(3 * t + i));
        }
        group->vertexCount = 3 * triangles;
        group->triangleCount = triangles;
        group->vertexBuffer = kSomeVertexBuffer;
        group->indexBuffer = kSomeIndexBuffer;
        group->refCount = 0;
        return group->registerInstance();
    }

    Entity::MeshPart* addPart(List<MeshGroup*>::Node* group, float x = 0.0f) {
        ++group->element->refCount;
        Entity* entity = new Entity(1);
        entity->world.m[3][0] = x;
        entity->update();
        return entity->attachPart(group, 0);
    }

    static std::vector<std::vector<Entity::MeshPart*>> partsOf(PartBatcher::Draws draws) {
        std::vector<std::vector<Entity::MeshPart*>> out;
        for (const PartBatcher::Draw& d : draws) out.push_back(d.parts);
        return out;
    }

    PartBatcher batcher;
};

vec3d cross(const vec3d& a, const vec3d& b) {
    return vec3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
float dot(const vec3d& a, const vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// Positions go through the matrix; the normal stays perpendicular to the face and on its side
// under a scale that differs per axis (a plain matrix product would tilt it).
TEST_F(PartBatchFixture, WorldVerticesFollowTheMatrixAndKeepNormalsOnTheFace) {
    Entity::MeshPart* part = addPart(makeGroup("face"));
    matrix4d turn;
    turn.setRotation(30.0f, 20.0f, 10.0f);
    matrix4d m;
    m.scale(vec3d(3.0f, 0.5f, 2.0f));
    m = m * turn;
    m.m[3][0] = 5.0f, m.m[3][1] = -2.0f, m.m[3][2] = 7.0f;
    part->entity->world = m;
    part->entity->update();

    const std::vector<Entity::MeshVertex>& world = batcher.worldVertices(*part);
    ASSERT_EQ(world.size(), 3u);
    const vec3d p0 = world[0].position, p1 = world[1].position, p2 = world[2].position;
    // (1, 0, 0) times m is row 0 plus row 3.
    EXPECT_NEAR(p0.x, m.m[0][0] + 5.0f, 1e-4f);
    EXPECT_NEAR(p0.y, m.m[0][1] - 2.0f, 1e-4f);
    EXPECT_NEAR(p0.z, m.m[0][2] + 7.0f, 1e-4f);
    const vec3d e1 = p1 - p0, e2 = p2 - p0;
    const vec3d n = world[0].normal;
    EXPECT_NEAR(dot(n, e1), 0.0f, 1e-4f);
    EXPECT_NEAR(dot(n, e2), 0.0f, 1e-4f);
    // On the same side of the face as in mesh space, measured against the triangle's winding.
    const float meshSide = dot(cross(vec3d(-1, 1, 0), vec3d(-1, 1, 1)), vec3d(1, 1, 0));
    EXPECT_GT(meshSide * dot(cross(e1, e2), n), 0.0f);
    EXPECT_EQ(world[2].texCoord.x, 0.0f);
    EXPECT_EQ(world[2].texCoord.y, 1.0f);
}

// A part at rest is copied once; a move copies it again.
TEST_F(PartBatchFixture, APartIsCopiedAgainOnlyAfterItMoved) {
    Entity::MeshPart* part = addPart(makeGroup("face"));
    batcher.worldVertices(*part);
    batcher.worldVertices(*part);
    EXPECT_EQ(batcher.copiesMade(), 1u);
    part->entity->world.m[3][2] = 4.0f;
    part->entity->update();
    EXPECT_NEAR(batcher.worldVertices(*part)[0].position.z, 4.0f, 1e-6f);
    EXPECT_EQ(batcher.copiesMade(), 2u);
}

// A part of a group made after an earlier one went (the allocator often hands out the same
// addresses again) gets the later group's vertices, not the copy kept for the earlier part.
TEST_F(PartBatchFixture, APartOfALaterGroupGetsItsOwnVertices) {
    Entity::MeshPart* first = addPart(makeGroup("first"));
    EXPECT_EQ(batcher.worldVertices(*first)[0].position.x, 1.0f);
    freeScene();
    List<MeshGroup*>::Node* later = makeGroup("later");
    later->element->vertices[0].position = vec3d(9.0f, 0.0f, 0.0f);
    Entity::MeshPart* second = addPart(later);
    EXPECT_EQ(batcher.worldVertices(*second)[0].position.x, 9.0f);
}

// Each state the mesh pass sets keeps a part out of another's draw; alike parts share one.
TEST_F(PartBatchFixture, MeshPassSharesADrawOnlyBetweenAlikeParts) {
    const std::vector<std::pair<const char*, std::function<void(Entity::MeshPart&)>>> changes = {
        {"two-sided", [](Entity::MeshPart& p) { p.twoSided = 1; }},
        {"reversed cull", [](Entity::MeshPart& p) { p.reversedCull = 1; }},
        {"alpha test", [](Entity::MeshPart& p) { p.alphaTest = 1; }},
        {"alpha reference", [](Entity::MeshPart& p) { p.alphaRef = 3; }},
        {"source blend", [](Entity::MeshPart& p) { p.srcBlend = 2; }},
        {"destination blend", [](Entity::MeshPart& p) { p.destBlend = 2; }},
        {"depth writes", [](Entity::MeshPart& p) { p.zWrite = 0; }},
        {"fog", [](Entity::MeshPart& p) { p.fogEnabled = 0; }},
        {"alpha blend (a cut icon)", [](Entity::MeshPart& p) { p.alphaBlend = 1; }},
        {"alpha", [](Entity::MeshPart& p) { p.alpha = 10; }},
        {"mip bias", [](Entity::MeshPart& p) { p.mipBias = 0.5f; }},
        {"address mode", [](Entity::MeshPart& p) { p.addressMode = 1; }},
        {"border colour", [](Entity::MeshPart& p) { p.borderColor = ColorARGB(0, 1, 2, 3); }},
        {"material", [](Entity::MeshPart& p) { p.material.emissive.r = 1.0f; }},
        {"texture", [](Entity::MeshPart& p) { p.textures[2].load("PartBatch.bmp"); }},
        {"draw callback", [](Entity::MeshPart& p) { p.preDrawCallback = [](Entity::MeshPart*) {}; }},
    };
    // A listed record as loading the file would leave it, for the texture row.
    StructTexture::StoredTexture* record = StructTexture::StoredTexture::append();
    record->setName("PartBatch.bmp");
    record->fromFile = 1;
    for (const auto& change : changes) {
        List<MeshGroup*>::Node* group = makeGroup(change.first);
        Entity::MeshPart* a = addPart(group, 0.0f);
        Entity::MeshPart* b = addPart(group, 1.0f);
        Entity::MeshPart* c = addPart(group, 2.0f);
        change.second(*b);
        DrawList::Run run;
        run.group = group->element;
        run.parts = {a, b, c};
        const auto draws = partsOf(batcher.meshPassDraws(run));
        const std::vector<std::vector<Entity::MeshPart*>> expected = {{a, c}, {b}};
        EXPECT_EQ(draws, expected) << change.first;
    }
    freeScene();
    StructTexture::StoredTexture::freeAll();
}

// A part with a clip plane keeps its own call in its place; the shared draw's indices point at
// each part's own vertices.
TEST_F(PartBatchFixture, AClippedPartDrawsAloneAndSharedIndicesFollowEachPart) {
    List<MeshGroup*>::Node* group = makeGroup("face", 2);
    Entity::MeshPart* a = addPart(group, 0.0f);
    Entity::MeshPart* clipped = addPart(group, 1.0f);
    Entity::MeshPart* c = addPart(group, 2.0f);
    clipped->clipPlaneEnabled = 1;
    DrawList::Run run;
    run.group = group->element;
    run.parts = {clipped, a, c};
    const PartBatcher::Draws draws = batcher.meshPassDraws(run);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FALSE(draws[0].worldSpace);
    EXPECT_EQ(draws[0].parts, std::vector<Entity::MeshPart*>{clipped});
    EXPECT_TRUE(draws[1].worldSpace);
    ASSERT_EQ(draws[1].vertices.size(), 12u);
    ASSERT_EQ(draws[1].indices.size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(draws[1].indices[i], i) << i;
    EXPECT_NEAR(draws[1].vertices[6].position.x, 3.0f, 1e-6f);  // c's first vertex, moved by 2
}

// A draw stops short of 65536 vertices (16-bit indices); the next alike part opens another.
TEST_F(PartBatchFixture, ADrawHoldsAtMost65535Vertices) {
    List<MeshGroup*>::Node* group = makeGroup("big", 10000);  // 30000 vertices
    DrawList::Run run;
    run.group = group->element;
    run.parts = {addPart(group), addPart(group), addPart(group)};
    const PartBatcher::Draws draws = batcher.meshPassDraws(run);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertices.size(), 60000u);
    EXPECT_EQ(draws[1].vertices.size(), 30000u);
    EXPECT_EQ(draws[1].indices.back(), 29999u);
}

// The projector pass sets only the cull mode per part: parts of every group and state share a
// draw per cull class.
TEST_F(PartBatchFixture, ProjectedPartsShareADrawPerCullClass) {
    List<MeshGroup*>::Node* one = makeGroup("one");
    List<MeshGroup*>::Node* two = makeGroup("two");
    Entity::MeshPart* a = addPart(one);
    Entity::MeshPart* cut = addPart(one);
    cut->alphaBlend = 1;
    Entity::MeshPart* sided = addPart(two);
    sided->twoSided = 1;
    Entity::MeshPart* d = addPart(two);
    DrawList list;
    list.beginGroup(one->element);
    list.add(a);
    list.add(cut);
    list.beginGroup(two->element);
    list.add(sided);
    list.add(d);
    const auto draws = partsOf(batcher.projectedDraws(list));
    const std::vector<std::vector<Entity::MeshPart*>> expected = {{a, cut, d}, {sided}};
    EXPECT_EQ(draws, expected);
}

// Back faces leave the world-space draws only when the device would surely cull them: the mode's
// turn on the screen (counter-clockwise with y up for the default mode), every corner in front of
// the eye; two-sided parts and batchings without a known view keep every triangle.
TEST_F(PartBatchFixture, BackFacesTheDeviceWouldCullAreLeftOut) {
    // With an identity view and projection the screen is the x-y plane, w = 1. Triangle 0 turns
    // counter-clockwise on the screen, triangle 1 is the same one turned the other way.
    auto makePair = [this](const char* name) {
        List<MeshGroup*>::Node* node = makeGroup(name, 2);
        MeshGroup& group = *node->element;
        const vec3d corners[3] = {vec3d(0, 0, 0.5f), vec3d(1, 0, 0.5f), vec3d(0, 1, 0.5f)};
        for (int i = 0; i < 3; ++i) group.vertices[i].position = group.vertices[3 + i].position = corners[i];
        group.indices = {0, 1, 2, 5, 4, 3};
        return addPart(node);
    };
    struct Row {
        bool known;
        int32_t mode;
        bool twoSided;
        float w;             // of every corner: <= 0 lies behind the eye
        size_t kept;         // triangles left
        uint16_t firstIndex; // the first index of the first triangle left
        const char* what;
    } rows[] = {
        {true, 3, false, 1.0f, 1, 5, "counter-clockwise culled"},
        {true, 2, false, 1.0f, 1, 0, "clockwise culled"},
        {true, 3, true, 1.0f, 2, 0, "two-sided"},
        {false, 3, false, 1.0f, 2, 0, "no view known"},
        {true, 3, false, -1.0f, 2, 0, "behind the eye"},
    };
    for (const Row& row : rows) {
        Entity::MeshPart* part = makePair(row.what);
        part->twoSided = row.twoSided ? 1 : 0;
        PartBatcher::Culling culling;
        culling.enabled = row.known;
        culling.cullMode = row.mode;
        culling.viewProjection.m[3][3] = row.w;
        batcher.setCulling(culling);
        DrawList::Run run;
        run.group = part->group;
        run.parts = {part};
        const PartBatcher::Draws draws = batcher.meshPassDraws(run);
        ASSERT_EQ(draws.size(), 1u) << row.what;
        EXPECT_EQ(draws[0].indices.size(), 3 * row.kept) << row.what;
        if (!draws[0].indices.empty()) {
            EXPECT_EQ(draws[0].indices[0], row.firstIndex) << row.what;
        }
        EXPECT_EQ(draws[0].vertices.size(), 6u) << row.what;
    }
}

// A projector that leaves no trace outside its square (the shadows) gets only the triangles
// that may reach into it; any other projector gets them all.
TEST_F(PartBatchFixture, TrianglesWhollyBesideAShadowSquareAreLeftOut) {
    Projector shadow, light;
    for (Projector* p : {&shadow, &light}) {
        Projector& shadow = *p;
        shadow.addressU = shadow.addressV = Projector::kAddressBorder;
    shadow.borderColour = 0xFF000000u;
    shadow.srcBlend = shadow.srcBlendAlpha = Projector::kBlendDestAlpha;
    shadow.destBlend = Projector::kBlendOne;
    shadow.destBlendAlpha = Projector::kBlendZero;
    shadow.blendOp = Projector::kOpRevSubtract;
        shadow.separateAlphaBlend = 1;
        // s = x, t = y, q = 1 - z: the square is 0 <= x, y <= 1; z >= 1 lies behind the projector.
        shadow.textureMatrix.set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 1, 1);
    }
    ASSERT_TRUE(shadow.leavesNoTraceOutside());
    light.borderColour = 0;  // a black border that lets the target's alpha go

    struct Row {
        vec3d corner;  // the triangle: corner, corner + (0.5, 0, 0), corner + (0, 0.5, 0)
        bool kept;
        const char* what;
    } rows[] = {
        {vec3d(0.2f, 0.2f, 0), true, "inside"},
        {vec3d(-0.3f, 0.2f, 0), true, "reaching in"},
        {vec3d(-0.55f, 0.2f, 0), true, "within the filter's margin"},
        {vec3d(-0.7f, 0.2f, 0), false, "left of it"},
        {vec3d(0.2f, 1.2f, 0), false, "above it"},
        {vec3d(-0.7f, 0.2f, 2.0f), true, "behind the projector"},
    };
    PartBatcher::Culling culling;
    culling.enabled = true;
    culling.viewProjection.m[3][3] = 1.0f;
    for (const Row& row : rows) {
        List<MeshGroup*>::Node* node = makeGroup(row.what);
        MeshGroup& group = *node->element;
        group.vertices[0].position = row.corner;
        group.vertices[1].position = row.corner + vec3d(0.5f, 0, 0);
        group.vertices[2].position = row.corner + vec3d(0, 0.5f, 0);
        Entity::MeshPart* part = addPart(node);
        part->twoSided = 1;
        batcher.setCulling(culling);
        DrawList list;
        list.beginGroup(&group);
        list.add(part);
        EXPECT_EQ(batcher.projectedDraws(list, &shadow)[0].indices.size(), row.kept ? 3u : 0u) << row.what;
        EXPECT_EQ(batcher.projectedDraws(list, &light)[0].indices.size(), 3u) << row.what;
        EXPECT_EQ(batcher.projectedDraws(list)[0].indices.size(), 3u) << row.what;
    }
}
