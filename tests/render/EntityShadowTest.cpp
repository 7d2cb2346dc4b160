#include "render/EntityShadow.h"

#include "ForwardingBackend.h"
#include "render/CD3D.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/RenderTexture.h"

#include <gtest/gtest.h>

namespace {

int registrations = 0, unregistrations = 0;
bool separateAlpha = true;

// The device's answer on separate alpha blending, as the test sets it.
struct AlphaAnswer : ForwardingBackend {
    bool separateAlphaBlend() override { return separateAlpha; }
};
void countRegister(Projector*) { ++registrations; }
void countUnregister(Projector*) { ++unregistrations; }

// One caster with an icon's shadow under a light straight above, the camera close by and a
// frustum 10000 units wide around the origin (every octree node near it counts as visible).
class ShadowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Entity::Shadow::installHooks();
        separateAlpha = true;
        Entity::Shadow::setStrength(1.0f);
        Light::get().position.set(0, 0, -1);
        matrix4d wide;
        wide.set(1e-4f, 0, 0, 0, 0, 1e-4f, 0, 0, 0, 0, 1e-4f, 0, 0, 0, 0.5f, 1);
        Frustum::fromMatrix(wide, Camera::get().frustum);
        Camera::get().position.set(0, 0, -20);
        registrations = unregistrations = 0;
        caster.box.centre.set(0, 0, 0);
        caster.box.halfSize[0] = caster.box.halfSize[1] = 1.0f;
        caster.box.halfSize[2] = 0.2f;
        caster.createShadow(100, -0.75f, 100, 0.28f, 0, 15, 2);
        shadow = caster.getShadow();
        ASSERT_NE(shadow, nullptr);
        shadow->registerCallback = countRegister;
        shadow->unregisterCallback = countUnregister;
        Entity::Shadow::computeProjection(shadow);
    }
    void TearDown() override {
        Light::get() = Light();
    }

    // Frames until the shadow bakes (at most limit); -1 when it never does.
    int framesToBake(int limit = 20) {
        for (int frame = 1; frame <= limit; ++frame) {
            Entity::Shadow::updateAll();
            if (shadow->baked) return frame;
        }
        return -1;
    }

    AlphaAnswer backend;
    Entity caster{1};
    Entity::Shadow* shadow = nullptr;
};

}  // namespace

TEST_F(ShadowFixture, ConstructionAndProjectorSetUp) {
    EXPECT_EQ(shadow->edge, static_cast<uint32_t>(CD3D::get().getTextureLimits()->shadowBaseEdge));
    EXPECT_EQ(shadow->poolEntry->width, static_cast<int>(shadow->edge));
    EXPECT_EQ(shadow->projector.addressU, Projector::kAddressBorder);
    EXPECT_EQ(shadow->projector.borderColour, 0xFF000000u);
    EXPECT_EQ(shadow->projector.blendOp, Projector::kOpRevSubtract);
    EXPECT_EQ(shadow->projector.owner, &caster);
    // Without separate alpha blending the map is blended by its colour.
    separateAlpha = false;
    Entity other(1);
    other.createShadow(100, -0.75f, 100, 0.28f, 0, 15, 3);
    EXPECT_EQ(other.getShadow()->projector.srcBlend, Projector::kBlendSrcColor);
    EXPECT_EQ(other.getShadow()->projector.destBlend, Projector::kBlendInvSrcColor);
    EXPECT_EQ(other.getShadow()->projector.blendOp, Projector::kOpAdd);
    EXPECT_EQ(other.getShadow()->edge, shadow->edge * 2);
    EXPECT_GE(shadow->colourTolerance, 0.62f);
    EXPECT_LE(shadow->colourTolerance, 1.02f);
    EXPECT_NE(shadow->octreeNode, nullptr);
    // The volume reaches from just above the caster to 100 below it, along the light.
    EXPECT_NEAR(shadow->volume.centre.z, (100.0f - 0.75f) / 2.0f, 1e-3f);
    EXPECT_NEAR(shadow->volume.halfSize[1], (100.0f + 0.75f) / 2.0f, 1e-3f);
    EXPECT_NEAR(shadow->volume.halfSize[0], 1.0f, 1e-4f);
    EXPECT_NEAR(shadow->volume.halfSize[2], 1.0f, 1e-4f);
}

// Shown at the first refresh, baked at the seventh, un-baked by one update that moved the caster;
// a shadow un-baked in the frame the light changes draws no map into its released texture.
TEST_F(ShadowFixture, BakeAndUnbake) {
    const uint32_t renders = Entity::Shadow::mapRenders();
    EXPECT_EQ(framesToBake(), 7);
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders + 1);
    EXPECT_EQ(shadow->projector.renderCallback, nullptr);

    caster.box.centre.x += 0.01f;
    caster.updateCount = 1;
    Light::get().position.set(0.6f, 0, -0.8f);
    Entity::Shadow::updateAll();
    EXPECT_EQ(shadow->baked, 0);
    EXPECT_EQ(caster.updateCount, 0);
    EXPECT_EQ(Entity::Shadow::visibleBakedCount(), 0);
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders + 1);
    EXPECT_NE(shadow->projector.renderCallback, nullptr);
    EXPECT_EQ(framesToBake(), 6) << "the un-baking refresh counts as the first";
}

// A body kept awake at rest is updated every frame without moving: its shadow still bakes and
// stays baked. Motion is measured from the box at the last real motion, so a slow creep un-bakes
// once it adds up.
TEST_F(ShadowFixture, UpdatesWithoutMotionKeepTheBake) {
    int frame = 0;
    while (!shadow->baked && frame < 20) {
        caster.updateCount = 1;
        Entity::Shadow::updateAll();
        ++frame;
    }
    EXPECT_EQ(frame, 7);
    // The frame after the bake takes the light's snapshot (its map may be drawn once more).
    Entity::Shadow::updateAll();
    const uint32_t renders = Entity::Shadow::mapRenders();
    for (int i = 0; i < 5; ++i) {
        caster.updateCount = 1;
        Entity::Shadow::updateAll();
    }
    EXPECT_EQ(shadow->baked, 1);
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders);

    const float step = Entity::Shadow::kStillTolerance * 0.4f;
    const int expected[] = {1, 1, 0};
    for (int baked : expected) {
        caster.box.centre.x += step;
        caster.updateCount = 1;
        Entity::Shadow::updateAll();
        EXPECT_EQ(shadow->baked, baked);
    }
}

TEST_F(ShadowFixture, LightChangesRedrawOnlyBeyondTheTolerances) {
    ASSERT_EQ(framesToBake(), 7);
    Entity::Shadow::updateAll();  // the snapshots take the light
    const uint32_t renders = Entity::Shadow::mapRenders();
    Light& light = Light::get();
    light.diffuse.a = 0.0f;
    Entity::Shadow::updateAll();
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders) << "alpha is never compared";
    light.diffuse.r -= shadow->colourTolerance * 0.9f;
    Entity::Shadow::updateAll();
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders);
    light.diffuse.g -= shadow->colourTolerance * 0.2f;
    Entity::Shadow::updateAll();
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders + 1);
    light.position.set(0.6f, 0, -0.8f);
    Entity::Shadow::updateAll();
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders + 2);
    EXPECT_EQ(shadow->baked, 1);
}

TEST_F(ShadowFixture, HideShowAndFade) {
    ASSERT_EQ(framesToBake(), 7);
    const uint32_t renders = Entity::Shadow::mapRenders();
    // Beyond the fade radius: hidden, the baked flag kept.
    Camera::get().position.set(0, 0, -101);
    Entity::Shadow::updateAll();
    EXPECT_EQ(unregistrations, 1);
    EXPECT_EQ(shadow->registered, 0);
    EXPECT_EQ(shadow->baked, 1);
    Entity::Shadow::updateAll();
    EXPECT_EQ(unregistrations, 1);
    // Shown again: registered, its baked map drawn again.
    Camera::get().position.set(0, 0, -90);
    Entity::Shadow::updateAll();
    EXPECT_EQ(registrations, 2);
    EXPECT_EQ(Entity::Shadow::mapRenders(), renders + 1);
    EXPECT_NEAR(shadow->projector.intensity, (1.0f - 8100.0f / 10000.0f) / 0.28f, 1e-5f);
    // Close by the fade is capped by the strength; strength 0 hides every shadow.
    Camera::get().position.set(0, 0, -10);
    Entity::Shadow::setStrength(0.5f);
    Entity::Shadow::updateAll();
    EXPECT_FLOAT_EQ(shadow->projector.intensity, 0.5f);
    Entity::Shadow::setStrength(-1.0f);
    Entity::Shadow::updateAll();
    EXPECT_EQ(shadow->registered, 0);
    Entity::Shadow::setStrength(1.0f);
    Entity::Shadow::updateAll();
    EXPECT_EQ(shadow->registered, 1);
}

TEST_F(ShadowFixture, CasterMotionMarksTheFootprint) {
    Entity::Shadow::updateAll();
    Entity::Shadow::updateAll();
    Entity::Shadow::updateAll();
    EXPECT_EQ(shadow->projector.footprintChange, 0);
    caster.box.centre.x += 0.3f;
    Entity::Shadow::updateAll();
    EXPECT_EQ(shadow->projector.footprintChange, 0) << "0.3 is no motion";
    caster.box.centre.x += 0.05f;
    Entity::Shadow::updateAll();
    EXPECT_EQ(shadow->projector.footprintChange, 2);
}

// A volume wholly inside the cells -1 on every axis is placed like any other.
TEST_F(ShadowFixture, PlacedWhereTheCellsAreMinusOne) {
    Entity other(1);
    other.box.centre.set(-128, -128, -200);
    other.box.halfSize[0] = other.box.halfSize[1] = other.box.halfSize[2] = 1.0f;
    other.createShadow(100, -0.75f, 100, 0.28f, 0, 15, 2);
    Entity::Shadow* s = other.getShadow();
    Entity::Shadow::computeProjection(s);
    EXPECT_EQ(s->cellMin.x, -1);
    EXPECT_EQ(s->cellMax.z, -1);
    EXPECT_NE(s->octreeNode, nullptr);
}

// A shadow on its way to the bake counts as baking in each refresh until it bakes (so the frames
// that bake it keep coming), also in the refresh its caster moved once; a caster that moves in
// refresh after refresh does not count.
TEST_F(ShadowFixture, StillUnbakedShadowsCountAsBakingUntilTheyBake) {
    int counted = 0;
    for (int frame = 0; frame < 20 && !shadow->baked; ++frame) {
        Entity::Shadow::updateAll();
        counted += Entity::Shadow::bakingCount();
    }
    ASSERT_EQ(shadow->baked, 1);
    EXPECT_EQ(Entity::Shadow::bakingCount(), 0) << "the refresh that baked it";
    EXPECT_EQ(counted, 6) << "from the first refresh on";
    Entity::Shadow::updateAll();
    EXPECT_EQ(Entity::Shadow::bakingCount(), 0) << "baked";

    caster.box.centre.x += 0.01f;
    caster.updateCount = 1;
    Entity::Shadow::updateAll();
    EXPECT_EQ(shadow->baked, 0);
    EXPECT_EQ(Entity::Shadow::bakingCount(), 1) << "moved once";
    for (int frame = 0; frame < 3; ++frame) {
        caster.box.centre.x += 0.01f;
        caster.updateCount = 1;
        Entity::Shadow::updateAll();
    }
    EXPECT_EQ(Entity::Shadow::bakingCount(), 0) << "moving refresh after refresh";
    Entity::Shadow::updateAll();
    EXPECT_EQ(Entity::Shadow::bakingCount(), 1) << "still again";
}
