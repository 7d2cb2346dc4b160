// The kit's shapes on their own simulator: a body with one box at its origin collides through the
// box and still names it in its contacts, and moving the box off the origin carries on through the
// compound; the static triangles are asked for only by bodies inside the bounds that say where
// they are.
#include "physics/bullet/KitSimulator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace PhysicsKit;

constexpr float kFrame = 1.0f / 30.0f * 3.2f;
constexpr float kFloorTop = 1.0f;

struct Recorder {
    int queries = 0;
    int terrainContacts = 0;
    std::vector<Geometry*> geometries;  // side A's geometry of each body-wall contact
    bool haveBounds = false;
    vec3d low, high;
};
Recorder& recorder() {
    static Recorder r;
    return r;
}

void recordContact(CollisionInfo& info) {
    if (info.typeB == kTerrain) ++recorder().terrainContacts;
    if (info.typeB == kAnimatedBody) recorder().geometries.push_back(info.geometryA);
}

// A plate of two triangles in the plane z = kFloorTop, 2 units to each side of the origin.
void plate(const vec3d&, const vec3d&, std::vector<vec3d>& corners) {
    ++recorder().queries;
    const float z = kFloorTop;
    for (const vec3d& c : {vec3d(-2, -2, z), vec3d(2, -2, z), vec3d(2, 2, z), vec3d(-2, -2, z), vec3d(2, 2, z),
                           vec3d(-2, 2, z)})
        corners.push_back(c);
}

bool plateBounds(vec3d& low, vec3d& high) {
    low = recorder().low;
    high = recorder().high;
    return recorder().haveBounds;
}

class KitShapes : public ::testing::Test {
protected:
    void SetUp() override {
        recorder() = Recorder();
        simulator = Simulator::CreateSimulator(SizeInfo(), nullptr, vec3d(0, 0, 9.81f));
        ASSERT_NE(simulator, nullptr);
        simulator->GetCollisionTable()->Set(0, 0, CollisionTable::kResponseImpulse | CollisionTable::kResponseCallback);
        simulator->SetCollisionCallback(recordContact);
        body = simulator->CreateRigidBody();
        box = body->AddGeometry();
        box->SetBoxSize(vec3d(1, 1, 0.2f));
        body->UpdateBoundingInfo();
        body->SetInertiaTensor(boxInertiaTensor(1, 1, 0.2f, 1));
    }
    void TearDown() override { Simulator::DestroySimulator(simulator); }

    void addFloor() {
        AnimatedBody* floor = simulator->CreateAnimatedBody();
        floor->AddGeometry()->SetBoxSize(vec3d(40, 40, 1));
        floor->UpdateBoundingInfo();
        floor->SetPos(vec3d(0, 0, kFloorTop + 0.5f));
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) simulator->Advance(kFrame, 1.0f / 30.0f, 1.0f / 75.0f);
    }

    Simulator* simulator = nullptr;
    RigidBody* body = nullptr;
    Geometry* box = nullptr;
};

TEST_F(KitShapes, OneBoxBodyNamesItsBoxAndKeepsCollidingWhenTheBoxMoves) {
    addFloor();
    run(90);
    EXPECT_NEAR(kFloorTop - 0.1f, body->GetPos().z, 0.002f);
    ASSERT_FALSE(recorder().geometries.empty());
    for (Geometry* g : recorder().geometries) EXPECT_EQ(box, g);

    // 0.3 lower in the body's frame: the body now rests 0.3 higher, on the same floor.
    Transform lowered{Rotation::identity(), vec3d(0, 0, 0.3f)};
    box->SetTransform(lowered);
    body->UpdateBoundingInfo();
    recorder().geometries.clear();
    run(90);
    EXPECT_NEAR(kFloorTop - 0.1f - 0.3f, body->GetPos().z, 0.002f);
    ASSERT_FALSE(recorder().geometries.empty());
    for (Geometry* g : recorder().geometries) EXPECT_EQ(box, g);
}

TEST_F(KitShapes, StaticTrianglesAreAskedForOnlyInsideTheirBounds) {
    simulator->SetTerrainTriangleQueryCallback(plate);
    simulator->SetTerrainBoundsCallback(plateBounds);
    struct Case {
        bool haveBounds;
        vec3d low, high;
        bool rests;  // on the plate; otherwise the body falls past it
        const char* message;
    };
    const Case cases[] = {
        {false, vec3d(), vec3d(), false, "no triangles anywhere"},
        {true, vec3d(10, 10, 0), vec3d(12, 12, 2), false, "triangles elsewhere"},
        {true, vec3d(-2, -2, kFloorTop), vec3d(2, 2, kFloorTop), true, "the plate's own bounds"},
    };
    for (const Case& c : cases) {
        Recorder& r = recorder();
        r = Recorder();
        r.haveBounds = c.haveBounds;
        r.low = c.low;
        r.high = c.high;
        body->SetPos(vec3d(0, 0, 0));
        body->SetRotation(Rotation::identity());
        body->SetVelocity(vec3d());
        body->SetAngularMomentum(vec3d());
        run(60);
        if (c.rests) {
            EXPECT_GT(r.queries, 0) << c.message;
            EXPECT_GT(r.terrainContacts, 0) << c.message;
            EXPECT_NEAR(kFloorTop - 0.1f, body->GetPos().z, 0.002f) << c.message;
        } else {
            EXPECT_EQ(0, r.queries) << c.message;
            EXPECT_GT(body->GetPos().z, kFloorTop + 1.0f) << c.message;
        }
    }
}

}  // namespace
