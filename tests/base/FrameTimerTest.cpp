// Frame timer over an injected clock: frame seconds, frame rate and the 24-hour clock.
#include "base/FrameTimer.h"

#include <gtest/gtest.h>

namespace {

// The fake clock: a performance counter with a chosen frequency (0: none) and a millisecond
// clock, both set by the test.
int64_t g_frequency = 0;
// The clock is made of plain function pointers, which carry no state, so its readings live in
// globals. They outlast a test, and each test sets the ones it uses before init.
int64_t g_counter = 0;
uint32_t g_milliseconds = 0;
int64_t fakeFrequency() { return g_frequency; }
int64_t fakeCounter() { return g_counter; }
uint32_t fakeMilliseconds() { return g_milliseconds; }
// Frequency and counter have the same type, so swapping them would still compile.
const FrameTimer::Clock kFakeClock = {fakeFrequency, fakeCounter, fakeMilliseconds};

class FrameTimerTest : public ::testing::Test {
protected:
    FrameTimer timer;
    // A frequency of 0 has to be in place before init, which then picks the millisecond clock.
    void startMilliseconds(uint32_t at) {
        g_frequency = 0;
        g_milliseconds = at;
        timer.init(kFakeClock);
    }
    // One frame lasting ms milliseconds; the unsigned sum may wrap, as the wrap test needs.
    void stepMilliseconds(uint32_t ms) {
        g_milliseconds += ms;
        timer.update();
    }
};

TEST_F(FrameTimerTest, MillisecondClockGivesFrameSeconds) {
    startMilliseconds(1000);
    EXPECT_FALSE(timer.usesPerformanceCounter());
    EXPECT_FLOAT_EQ(timer.getFrameSeconds(), 1.0f);  // before the first update
    stepMilliseconds(40);
    EXPECT_FLOAT_EQ(timer.getFrameSeconds(), 0.04f);
    stepMilliseconds(40);
    EXPECT_FLOAT_EQ(timer.getFrameSeconds(), 0.04f);
}

TEST_F(FrameTimerTest, PerformanceCounterGivesFrameSeconds) {
    g_frequency = 3579545;
    g_counter = 123456789;
    timer.init(kFakeClock);
    EXPECT_TRUE(timer.usesPerformanceCounter());
    // Integer division gives 894886 ticks, a shade under a quarter second, hence the tolerance
    // below.
    g_counter += 3579545 / 4;
    timer.update();
    EXPECT_NEAR(timer.getFrameSeconds(), 0.25f, 1e-6f);
}

TEST_F(FrameTimerTest, TwentyFramesFiftyMillisecondsApartGiveTwentyPerSecond) {
    startMilliseconds(0);
    // The rate is taken over 20 frames: 20 * 50 ms is one second, so 20 per second. The next 20
    // take 500 ms and give 40.
    for (int i = 0; i < 19; ++i) stepMilliseconds(50);
    EXPECT_EQ(timer.getFramesPerSecond(), 0);  // the window is not full yet
    stepMilliseconds(50);
    EXPECT_EQ(timer.getFramesPerSecond(), 20);
    for (int i = 0; i < 20; ++i) stepMilliseconds(25);
    EXPECT_EQ(timer.getFramesPerSecond(), 40);
}

TEST_F(FrameTimerTest, WindowWithinOneTickKeepsTheLastRate) {
    startMilliseconds(0);
    for (int i = 0; i < 20; ++i) stepMilliseconds(50);
    // These 20 frames span 0 ms, which gives no rate to divide out, so the earlier 20 stays.
    for (int i = 0; i < 20; ++i) stepMilliseconds(0);
    EXPECT_EQ(timer.getFramesPerSecond(), 20);
}

TEST_F(FrameTimerTest, MillisecondWrapIsOneOrdinaryFrame) {
    startMilliseconds(0xFFFFFFF0u);
    // The clock goes from 0xFFFFFFF0 to 0x10; the unsigned difference is still 0x20, or 32 ms.
    stepMilliseconds(0x20);  // wraps past 2^32
    EXPECT_FLOAT_EQ(timer.getFrameSeconds(), 0.032f);
}

TEST_F(FrameTimerTest, ClockRunsAtTheTimeScale) {
    startMilliseconds(0);
    EXPECT_FLOAT_EQ(timer.getClockValue(), 120000.0f);  // 12:00:00
    timer.setTimeScale(60.0f);
    // Ten steps of 100 ms make one real second, or 60 clock seconds at this scale. The clock value
    // packs the time as decimal digits, hhmmss, so 12:01:00 reads 120100.
    for (int i = 0; i < 10; ++i) stepMilliseconds(100);
    EXPECT_EQ(timer.getHour(), 12);
    EXPECT_EQ(timer.getMinute(), 1);
    EXPECT_EQ(timer.getSecond(), 0);
    EXPECT_NEAR(timer.getClockValue(), 120100.0f, 0.01f);
}

TEST_F(FrameTimerTest, ClockRollsOverMidnightBothWays) {
    startMilliseconds(0);
    timer.setTimeScale(3600.0f);  // one hour per real second
    // Twelve real seconds add twelve hours, and 24:00 has to read as hour 0.
    for (int i = 0; i < 12; ++i) stepMilliseconds(1000);
    EXPECT_EQ(timer.getHour(), 0);  // 12:00 + 12 h
    EXPECT_EQ(timer.getMinute(), 0);
    EXPECT_EQ(timer.getSecond(), 0);

    // A negative scale runs the clock backwards, so 00:00:00 less one second must borrow through
    // all three fields.
    timer.setTimeScale(-1.0f);
    stepMilliseconds(1000);  // back one second across midnight
    EXPECT_EQ(timer.getHour(), 23);
    EXPECT_EQ(timer.getMinute(), 59);
    EXPECT_EQ(timer.getSecond(), 59);
}

}  // namespace
