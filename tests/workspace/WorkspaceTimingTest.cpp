// The idle time, the once-a-second refresh across the clock's wrap, and the light presets.
#include "workspace/IdleTimer.h"
#include "workspace/LightSetup.h"
#include "workspace/RefreshThrottle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(IdleTimer, GrowsOnlyWhileTheCursorRestsOverTheMainWindowWithoutAButton) {
    struct Step {
        uint32_t now;
        int x, y;
        bool button, over;
        uint32_t expected;
    };
    const Step steps[] = {
        {1000, 10, 10, false, true, 0},     // first test: the cursor was elsewhere before
        {1500, 10, 10, false, true, 500},
        {2500, 10, 10, false, true, 1500},
        {3000, 10, 10, false, false, 0},    // over a dialog
        {3400, 10, 10, false, true, 400},
        {3600, 10, 10, true, true, 0},      // a button held
        {3700, 10, 10, false, true, 100},
        {3800, 11, 10, false, true, 0},     // moved
        {4800, 11, 10, false, true, 1000},
    };
    IdleTimer timer;
    for (const Step& s : steps) {
        timer.update(s.now, s.x, s.y, s.button, s.over);
        EXPECT_EQ(timer.getIdleTime(), s.expected) << s.now;
    }
    EXPECT_FALSE(timer.isIdleLongerThan(1));
    timer.update(5001, 11, 10, false, true);
    EXPECT_TRUE(timer.isIdleLongerThan(1));
}

TEST(IdleTimer, CountsFromTheLastInputAlsoAcrossALongPauseBetweenTests) {
    IdleTimer timer;
    timer.notePointer(500, 3, 3);  // before the first test: nothing to compare with
    timer.update(1000, 10, 10, false, true);
    timer.update(1040, 10, 10, false, true);
    // One slow pass: the user moves away and back to the place of the last test meanwhile.
    timer.notePointer(1500, 50, 10);
    timer.notePointer(2900, 10, 10);
    timer.update(3100, 10, 10, false, true);
    EXPECT_EQ(timer.getIdleTime(), 200u);
    EXPECT_FALSE(timer.isIdleLongerThan(2));
    // Messages at the place already seen are no input, and a pause with none counts in full.
    timer.notePointer(3200, 10, 10);
    EXPECT_EQ(timer.untilIdleLongerThan(3200, 2), 1701u);
    timer.update(5200, 10, 10, false, true);
    EXPECT_EQ(timer.getIdleTime(), 2300u);
    EXPECT_TRUE(timer.isIdleLongerThan(2));
    EXPECT_EQ(timer.untilIdleLongerThan(5200, 2), 0u);
    // A move stamped a little after the test's own clock reading counts from that test.
    timer.notePointer(5300, 11, 10);
    timer.update(5250, 10, 10, false, true);
    EXPECT_EQ(timer.getIdleTime(), 0u);
    timer.reset();
    timer.update(6250, 10, 10, false, true);
    EXPECT_EQ(timer.getIdleTime(), 1000u);
}

TEST(IdleTimer, CountsAcrossTheClocksWrap) {
    IdleTimer timer;
    timer.update(0, 5, 5, false, true);
    timer.update(0xFFFFFC18u, 5, 5, false, true);  // a full period later minus one second
    timer.reset();
    timer.update(3000, 5, 5, false, true);
    EXPECT_EQ(timer.getIdleTime(), 4000u);
}

TEST(RefreshThrottle, RunsOncePerIntervalAlsoAcrossTheWrapAndAtOnceWhenForced) {
    RefreshThrottle throttle(1000);
    struct Row {
        uint32_t now;
        bool force, due;
    };
    const Row rows[] = {
        {500, false, false}, {1000, false, true}, {1999, false, false}, {1999, true, true},
        {2998, false, false}, {0xFFFFFF00u, false, true}, {0xFFFFFFF0u, false, false},
        {500, false, false},  // 756 ms after the last run, across the wrap
        {0x2E8u, false, true},  // 1000 ms after it
    };
    for (const Row& r : rows) EXPECT_EQ(throttle.isDue(r.now, r.force), r.due) << r.now;
}

TEST(LightSetup, PresetsGiveUnitVectorsTheUserAnglesTheirRowAndOthersKeepTheDirection) {
    const vec3d kept(0.1f, 0.2f, 0.3f);
    const struct {
        int preset;
        float x, y, z;
    } presets[] = {{0, -0.7f, -0.5f, -1.0f}, {1, -0.2f, -0.2f, -1.0f}, {2, -0.4f, 0.4f, -1.0f}};
    for (const auto& p : presets) {
        const vec3d v = LightSetup::direction(p.preset, nullptr, kept);
        const float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        EXPECT_NEAR(v.x, p.x / n, 1e-6f) << p.preset;
        EXPECT_NEAR(v.y, p.y / n, 1e-6f) << p.preset;
        EXPECT_NEAR(v.z, p.z / n, 1e-6f) << p.preset;
    }
    // No turn: RotX(0) x RotY(0) is the identity, whose row 2 (0, 0, 1) gives (x, z, y).
    const AnglePair none(0, 0);
    vec3d v = LightSetup::direction(3, &none, kept);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    // Turned 90 degrees about y: row 2 becomes the x axis's image, which lands in the vector's x.
    const AnglePair side(90, 0);
    v = LightSetup::direction(3, &side, kept);
    EXPECT_NEAR(std::fabs(v.x), 1.0f, 1e-5f);
    EXPECT_NEAR(v.z, 0.0f, 1e-5f);
    for (int preset : {3, 4, -1}) {
        v = LightSetup::direction(preset, nullptr, kept);
        EXPECT_EQ(v.x, kept.x) << preset;
        EXPECT_EQ(v.z, kept.z) << preset;
    }
}

TEST(LightSetup, AmbientIsTheDiffuseColourTimesThePercent) {
    Color diffuse, ambient;
    LightSetup::colours(ColorARGB(255, 255, 102, 0), 40, diffuse, ambient);
    EXPECT_FLOAT_EQ(diffuse.r, 1.0f);
    EXPECT_NEAR(diffuse.g, 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(diffuse.b, 0.0f);
    EXPECT_NEAR(ambient.r, 0.4f, 1e-6f);
    EXPECT_NEAR(ambient.g, 0.16f, 1e-6f);
}

}  // namespace
