/*
 * Holds the one shared set of counters, created on first use.
 */
#include "render/FrameCounters.h"

FrameCounters& FrameCounters::get() {
    static FrameCounters counters;
    return counters;
}
