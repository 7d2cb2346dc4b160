// Frame timer over an injectable clock.
#include "base/FrameTimer.h"
#include "base/FrameTimerPlatform.h"

#include <cmath>

const FrameTimer::Clock& FrameTimer::platformClock() {
    static const Clock clock = {FrameTimerPlatform::frequency, FrameTimerPlatform::counter,
                                FrameTimerPlatform::milliseconds};
    return clock;
}

FrameTimer& FrameTimer::get() {
    static FrameTimer timer = [] {
        FrameTimer fresh;
        fresh.init();
        return fresh;
    }();
    return timer;
}

void FrameTimer::init(const Clock& source) {
    *this = FrameTimer();
    clock = source;
    frequency = clock.frequency();
    usesCounter = frequency > 0 ? 1 : 0;
    secondsPerTick = usesCounter ? 1.0f / (float)frequency : 0.001f;
    lastCounter = read();
}

int64_t FrameTimer::read() const {
    return usesCounter ? clock.counter() : (int64_t)clock.milliseconds();
}

void FrameTimer::update() {
    counter = read();
    int64_t ticks = counter - lastCounter;
    // The millisecond clock wraps at 2^32: the unsigned difference stays right across the wrap.
    if (!usesCounter) ticks = (int64_t)(uint32_t)((uint32_t)counter - (uint32_t)lastCounter);

    ++framesCounted;
    frameSeconds = (float)ticks * secondsPerTick;
    accumulatedSeconds += frameSeconds;
    if (framesCounted >= frameRateWindow) {
        framesCounted = 0;
        // Rounded, not truncated: twenty frames of 0.05 s add up to a hair above one second
        // in float and would otherwise give 19. A window within one clock tick keeps the
        // last rate.
        if (accumulatedSeconds > 0.0f)
            framesPerSecond = (int32_t)std::lround((float)frameRateWindow / accumulatedSeconds);
        accumulatedSeconds = 0.0f;
    }
    lastCounter = counter;

    secondFraction += timeScale * frameSeconds;
    while (secondFraction >= 1.0f) {
        advanceSecond();
        secondFraction -= 1.0f;
    }
    while (secondFraction <= -1.0f) {
        retreatSecond();
        secondFraction += 1.0f;
    }
    clockValue = (float)hour * 10000.0f + (float)minute * 100.0f + (float)second + secondFraction;
}

void FrameTimer::advanceSecond() {
    if (++second < 60) return;
    second = 0;
    if (++minute < 60) return;
    minute = 0;
    if (++hour >= 24) hour = 0;
}

void FrameTimer::retreatSecond() {
    if (second-- > 0) return;
    second = 59;
    if (minute-- > 0) return;
    minute = 59;
    hour = hour == 0 ? 23 : hour - 1;
}
