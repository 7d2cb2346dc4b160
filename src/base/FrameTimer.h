// Frame timer: advanced once per workspace update; measures the seconds between frames, the
// frame rate over a window of frames, and runs a 24-hour clock at an adjustable time scale.
#pragma once

#include <cstdint>

class FrameTimer {
public:
    // Where the timer reads the time. A frequency of 0 (no performance counter) makes the timer
    // use the millisecond clock instead of the counter.
    struct Clock {
        int64_t (*frequency)();      // ticks per second of the counter, 0 when there is none
        int64_t (*counter)();        // the counter's reading
        uint32_t (*milliseconds)();  // the millisecond system time (wraps after 49.7 days)
    };
    static const Clock& platformClock();

    static FrameTimer& get();

    // Sets the initial values and takes the first reading of the given clock.
    void init(const Clock& clock = platformClock());
    void update();

    float getFrameSeconds() const { return frameSeconds; }
    int getFramesPerSecond() const { return framesPerSecond; }
    bool usesPerformanceCounter() const { return usesCounter != 0; }

    float getTimeScale() const { return timeScale; }
    void setTimeScale(float scale) { timeScale = scale; }
    int getHour() const { return hour; }
    int getMinute() const { return minute; }
    int getSecond() const { return second; }
    // hour x 10000 + minute x 100 + second + fraction of the second
    float getClockValue() const { return clockValue; }

private:
    int64_t read() const;
    void advanceSecond();
    void retreatSecond();

    Clock clock{};
    int64_t counter = 0;
    int64_t frequency = 0;
    int32_t usesCounter = 0;
    int64_t lastCounter = 0;
    float frameSeconds = 1.0f;
    float accumulatedSeconds = 0.0f;
    int32_t framesCounted = 0;
    int32_t frameRateWindow = 20;
    int32_t framesPerSecond = 0;
    float secondsPerTick = 0.001f;
    uint8_t hour = 12;
    uint8_t minute = 0;
    uint8_t second = 0;
    float secondFraction = 0.0f;
    float timeScale = 1.0f;
    float clockValue = 12 * 10000.0f;
};
