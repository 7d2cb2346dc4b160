// At most one run per interval of a millisecond clock that wraps: the difference is taken
// unsigned, so a run just before the wrap and one just after are the interval apart as well.
#pragma once

#include <cstdint>

class RefreshThrottle {
public:
    explicit RefreshThrottle(uint32_t interval) : interval(interval) {}

    // True (and the time noted) when the interval has passed since the last run, or when forced.
    bool isDue(uint32_t now, bool force) {
        if (!force && now - last < interval) return false;
        last = now;
        return true;
    }
    // Milliseconds until the next run is due; 0 when it is due now.
    uint32_t untilDue(uint32_t now) const {
        const uint32_t since = now - last;
        return since >= interval ? 0 : interval - since;
    }
    uint32_t getInterval() const { return interval; }

private:
    uint32_t interval;
    uint32_t last = 0;
};
