/*
 * Checks the arithmetic behind the sun glow and the texture rotation, then the lifetime
 * bookkeeping of billboards. The lifetime tests share the global list Billboard::instances(), so
 * each notes the count on entry and compares against that instead of zero. Billboards join the
 * list by plain construction, in a SunSprite slot or inside an EnvMap, and each test must bring
 * the count back to where it began.
 */
#include "render/Billboard.h"

#include "render/EnvMap.h"
#include "render/SunSprite.h"

#include <gtest/gtest.h>

TEST(SunSpriteTest, TexelValuesOfTheGlow) {
    struct Row {
        uint32_t x, y;
        int value;
    } rows[] = {{31, 31, 242}, {0, 0, 0}, {62, 31, 0}, {31, 0, 0}, {31, 62, 0}, {0, 31, 0}};
    // The centre is texel 31, so 0 and 62 both lie 31 texels away and must have faded to zero on
    // either side.
    for (const Row& r : rows) EXPECT_EQ(SunSprite::texelValue(r.x, r.y), r.value) << r.x << "," << r.y;
    // The glow falls off from the centre without steps upward.
    int previous = 256;
    for (uint32_t x = 31; x <= 62; ++x) {
        const int v = SunSprite::texelValue(x, 31);
        EXPECT_LE(v, previous) << x;
        previous = v;
    }
    EXPECT_GT(SunSprite::texelValue(36, 31), 0);
}

TEST(BillboardTest, TextureRotationTurnsAboutTheCentre) {
    // Row vector times matrix. The offset comes from row 2, not row 3, because a texture
    // coordinate has two components and its implied 1 is the third.
    const auto apply = [](const matrix4d& m, float u, float v, float& ou, float& ov) {
        ou = u * m.m[0][0] + v * m.m[1][0] + m.m[2][0];
        ov = u * m.m[0][1] + v * m.m[1][1] + m.m[2][1];
    };
    float u, v;
    const matrix4d quarter = Billboard::textureRotation(90.0f);
    // Seen from the centre, (0, 0) is (-0.5, -0.5); a quarter turn takes it to (0.5, -0.5), which
    // is (1, 0) again in texture coordinates.
    apply(quarter, 0.0f, 0.0f, u, v);
    EXPECT_NEAR(u, 1.0f, 1e-5f);
    EXPECT_NEAR(v, 0.0f, 1e-5f);
    apply(quarter, 0.5f, 0.5f, u, v);
    EXPECT_NEAR(u, 0.5f, 1e-6f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    const matrix4d none = Billboard::textureRotation(0.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(none.m[r][c], r == c ? 1.0f : 0.0f);
}

TEST(BillboardTest, ListedFromConstructionToDestructionInAnyOrder) {
    const int before = Billboard::instances().getCount();
    Billboard* a = new Billboard;
    Billboard* b = new Billboard;
    Billboard* c = new Billboard;
    EXPECT_EQ(Billboard::instances().getCount(), before + 3);
    delete b;
    delete a;
    EXPECT_EQ(Billboard::instances().getCount(), before + 1);
    EXPECT_EQ(Billboard::instances().first()->element, c);
    delete c;
    EXPECT_EQ(Billboard::instances().getCount(), before);
}

TEST(BillboardTest, SunSpriteRecordIsClearedOnce) {
    const int before = Billboard::instances().getCount();
    SunSprite::slots()[0] = new Billboard;
    SunSprite::slots()[2] = new Billboard;
    // The second call would delete the same billboards again if the first left their pointers in
    // the slots.
    SunSprite::freeAll();
    SunSprite::freeAll();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SunSprite::slots()[i], nullptr);
    EXPECT_EQ(Billboard::instances().getCount(), before);
}

// The sky sprite belongs to its map alone: releasing the map deletes it once, and neither a
// second release nor the map's destruction touches it again.
TEST(BillboardTest, SkySpriteOfAMapIsDeletedExactlyOnce) {
    const int before = Billboard::instances().getCount();
    {
        EnvMap map(nullptr, EnvMap::kKindDynamic, 1);
        EnvMap::create(&map, EnvMap::kModeAutoMipmaps, 64, 0);
        ASSERT_NE(map.skySprite, nullptr);
        EXPECT_EQ(map.skySprite->alphaBlend, 1);
        EXPECT_EQ(map.skySprite->zEnable, 0);
        EXPECT_EQ(map.skySprite->cameraProjection, 0);
        EXPECT_EQ(Billboard::instances().getCount(), before + 1);
        EnvMap::release(&map);
        EXPECT_EQ(map.skySprite, nullptr);
        EXPECT_EQ(Billboard::instances().getCount(), before);
        EnvMap::release(&map);
    }
    EXPECT_EQ(Billboard::instances().getCount(), before);
}
