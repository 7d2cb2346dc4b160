/*
 * Checks when an environment map is redrawn, which mipmap mode it ends up with, and the matrices
 * and tint used for its faces and sky. The decisions are tested first as plain functions over
 * tables, then through create and update on a real map. For the latter, Seams replaces the clock
 * and the device's mipmap answer, so it has to be alive before the map is made and used. Redraws
 * are observed through counters, lastUpdate and position, not through pixels.
 */
#include "ForwardingBackend.h"
#include "render/EnvMap.h"

#include <gtest/gtest.h>

namespace {

// Time in milliseconds. Seams does not reset it, so each test sets it before its first update.
uint32_t fakeNow = 0;
uint32_t fakeClock() { return fakeNow; }
long checkAnswer = EnvMap::kCheckOk;

// Installs the fake clock and the device's answer on automatic cube mipmaps for one test.
struct Seams : ForwardingBackend {
    // Declared ahead of the map in each test, so the map is destroyed first, with the fake clock
    // and backend still in place.
    Seams() {
        EnvMap::useClock(fakeClock);
        checkAnswer = EnvMap::kCheckOk;
    }
    ~Seams() override { EnvMap::useClock(nullptr); }
    long checkCubeAutoMipmaps() override { return checkAnswer; }
};

// Multiplies a row vector by the upper 3x3 part only. Row 3 is left out, so a direction is turned
// but not moved.
vec3d times(const vec3d& v, const matrix4d& m) {
    return vec3d(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                 v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                 v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

}  // namespace

TEST(EnvMapTest, RedrawGating) {
    // Elapsed time is an unsigned difference, which stays right across the wrap: 0x40 - 0xFFFFFFF0
    // is 0x50, or 80 ms, and the interval itself already counts as passed. Comparing last +
    // interval with now in wider integers would break these rows.
    struct Row {
        int32_t kind, edge;
        uint32_t last, now, interval;
        bool due;
        const char* what;
    } rows[] = {
        {1, 64, 1000, 1079, 80, false, "79 ms is too early"},
        {1, 64, 1000, 1080, 80, true, "80 ms redraws"},
        {1, 64, 1000, 1000, 0, true, "interval 0 always redraws"},
        {1, 64, 0xFFFFFFF0u, 0x40, 80, true, "the clock's wrap is harmless"},
        {1, 64, 0xFFFFFFF0u, 0x3F, 80, false, "79 ms across the wrap"},
        {0, 64, 0, 5000, 0, false, "a static map is never redrawn"},
        {1, 0, 0, 5000, 0, false, "a map of edge 0 is never redrawn"},
    };
    for (const Row& r : rows) EXPECT_EQ(EnvMap::isDue(r.kind, r.edge, r.last, r.now, r.interval), r.due) << r.what;
}

TEST(EnvMapTest, UpdateFollowsTheInjectedClock) {
    Seams seams;
    EnvMap map(nullptr, EnvMap::kKindDynamic, 0);
    EnvMap::create(&map, 0, 64, 1);
    fakeNow = 5000;
    // The counter covers all maps of the process, so only its growth from here is compared.
    const uint32_t redraws = EnvMap::redraws();
    EnvMap::update(&map, vec3d(1, 2, 3), 0);
    EXPECT_EQ(map.lastUpdate, 5000u);
    EXPECT_EQ(EnvMap::redraws(), redraws + 1);
    fakeNow = 5079;
    // An update that comes too early changes nothing at all: the new position is dropped and
    // lastUpdate stays at 5000, so the wait is not extended.
    EnvMap::update(&map, vec3d(4, 5, 6), 80);
    EXPECT_EQ(map.lastUpdate, 5000u);
    EXPECT_FLOAT_EQ(map.position.x, 1.0f);
    fakeNow = 5080;
    EnvMap::update(&map, vec3d(4, 5, 6), 80);
    EXPECT_EQ(map.lastUpdate, 5080u);
    EXPECT_FLOAT_EQ(map.position.x, 4.0f);
    EXPECT_EQ(EnvMap::redraws(), redraws + 2);
}

// A signed update redraws when the interval passed and the scene differs from the last redraw's;
// a creation or a reset leaves no signature, so the next due update draws whatever the scene.
TEST(EnvMapTest, SignedUpdatesRedrawOnlyAChangedScene) {
    Seams seams;
    EnvMap map(nullptr, EnvMap::kKindDynamic, 0);
    EnvMap::create(&map, 0, 64, 1);
    // The interval counts from the last redraw, not from the last call: after the redraw at 9001,
    // 9100 is 99 ms on and waits, while 9151 is exactly 150 ms on. Only the latest signature is
    // remembered, so returning to 8 after 9 counts as a change.
    struct Step {
        uint32_t now;
        uint64_t signature;
        bool redrawn;
        const char* what;
    } steps[] = {
        {5000, 7, true, "the first redraw"},
        {5150, 7, false, "an unchanged scene is not redrawn"},
        {9000, 7, false, "however long it waits"},
        {9001, 8, true, "a changed scene long after the last redraw is redrawn at once"},
        {9100, 9, false, "a change before the interval waits"},
        {9151, 9, true, "and is redrawn when the interval passed"},
        {9400, 8, true, "going back to an earlier scene is a change too"},
    };
    for (const Step& s : steps) {
        fakeNow = s.now;
        const uint32_t before = map.drawCount;
        EnvMap::update(&map, vec3d(1, 2, 3), 150, s.signature);
        EXPECT_EQ(map.drawCount, before + (s.redrawn ? 1u : 0u)) << s.what;
    }

    fakeNow = 9600;
    // The steps above drew four times, so this is the fifth. The next update passes signature 8
    // again, the last one drawn, and redraws only because the reset cleared it.
    EnvMap::recreate(&map);
    EXPECT_EQ(map.drawCount, 5u) << "a reset redraws at once";
    fakeNow = 9800;
    EnvMap::update(&map, vec3d(1, 2, 3), 150, 8);
    EXPECT_EQ(map.drawCount, 6u) << "and the scene after a reset is drawn anew";
    // Creating the map again keeps drawCount running but forgets the signature, so the same scene
    // is drawn a seventh time.
    EnvMap::create(&map, 0, 64, 1);
    fakeNow = 10000;
    EnvMap::update(&map, vec3d(1, 2, 3), 150, 8);
    EXPECT_EQ(map.drawCount, 7u) << "a map made again is drawn anew";
}

TEST(EnvMapTest, ModeChoice) {
    // Only mode 2 depends on the device's answer, and it falls back to 1 for anything but
    // kCheckOk; the lower modes pass through.
    struct Row {
        int32_t mode;
        long answer;
        int32_t chosen;
        const char* what;
    } rows[] = {
        {2, EnvMap::kCheckOk, 2, "the device builds the mip chain"},
        {2, EnvMap::kCheckNoAutoGen, 1, "usable without automatic mipmaps: levels filled by the map"},
        {2, EnvMap::kCheckNotAvailable, 1, "not available"},
        {1, EnvMap::kCheckOk, 1, "mode 1 stays"},
        {0, EnvMap::kCheckNotAvailable, 0, "level 0 only stays"},
    };
    for (const Row& r : rows) EXPECT_EQ(EnvMap::chooseMode(r.mode, r.answer), r.chosen) << r.what;

    Seams seams;
    checkAnswer = EnvMap::kCheckNoAutoGen;
    EnvMap map(nullptr, EnvMap::kKindDynamic, 0);
    EnvMap::create(&map, EnvMap::kModeAutoMipmaps, 64, 0);
    EXPECT_EQ(map.mode, EnvMap::kModeLevelsFromPool);
    // 64, 32, 16, 8, 4, 2 and 1 make seven levels; a request of 0 means the full chain.
    EXPECT_EQ(EnvMap::levelCount(64, 0), 7);
    EXPECT_EQ(EnvMap::levelCount(64, 1), 1);
}

// Each face looks along its axis: the face's world direction becomes the view's forward axis,
// and the position moves to the view's origin.
TEST(EnvMapTest, FaceViewsLookAlongTheirAxes) {
    // Cube map face order of Direct3D: +x, -x, +y, -y, +z, -z. The index is the face number passed
    // to faceView.
    const vec3d directions[6] = {vec3d(1, 0, 0), vec3d(-1, 0, 0), vec3d(0, 1, 0),
                                 vec3d(0, -1, 0), vec3d(0, 0, 1), vec3d(0, 0, -1)};
    const matrix4d cameraView;
    const vec3d position(2, 3, 4);
    for (int face = 0; face < 6; ++face) {
        const matrix4d v = EnvMap::faceView(cameraView, face, position);
        const vec3d forward = times(directions[face], v);
        EXPECT_NEAR(forward.x, 0.0f, 1e-6f) << face;
        EXPECT_NEAR(forward.y, 0.0f, 1e-6f) << face;
        EXPECT_NEAR(forward.z, 1.0f, 1e-6f) << face;
        // Unlike the directions, the position must go through the translation too, which has to
        // cancel it exactly.
        const vec3d origin = position.transform(v);
        EXPECT_NEAR(origin.length(), 0.0f, 1e-5f) << face;
    }
}

TEST(EnvMapTest, SkySpritePlacementAndTint) {
    // The sprite sits 10 units from the centre along the given direction, so z is 3 - 10 = -7, and
    // its axes are scaled to length 18.
    const matrix4d m = EnvMap::skyMatrix(vec3d(0, 0, -1), vec3d(1, 2, 3));
    EXPECT_FLOAT_EQ(m.m[2][2], -18.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], 18.0f);
    EXPECT_FLOAT_EQ(m.m[0][0], -18.0f);
    EXPECT_FLOAT_EQ(m.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 2.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], -7.0f);
    EXPECT_EQ(EnvMap::skyColour(1, 1, 1), 0xDCFFFFFFu);
    // A channel of 0 still gives 0x4C (76), a half gives 0xA5 (165) and 1 gives 255, so the tint
    // rises from a floor and never goes black. Alpha stays 0xDC.
    EXPECT_EQ(EnvMap::skyColour(0, 0.5f, 1), 0xDC4CA5FFu);
}
