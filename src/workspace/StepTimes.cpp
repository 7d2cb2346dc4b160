// Step times read the performance counter of the frame timer's platform side.
#include "workspace/StepTimes.h"

#include "base/FrameTimerPlatform.h"
#include "base/Log.h"

#include <cstdlib>
#include <vector>

namespace {

int64_t now() { return FrameTimerPlatform::counter(); }

double milliseconds(int64_t ticks) {
    const int64_t f = FrameTimerPlatform::frequency();
    return f > 0 ? double(ticks) * 1000.0 / double(f) : 0.0;
}

std::vector<StepTimes::Sum*>& sums() {
    static std::vector<StepTimes::Sum*> list;
    return list;
}

}  // namespace

bool StepTimes::enabled() {
    // Read once: the variable is the run's, and the check sits on per-icon paths.
    static const bool on = std::getenv("VELDANA_STEP_TIMES") != nullptr && FrameTimerPlatform::frequency() > 0;
    return on;
}

StepTimes::Scope::Scope(const char* name) : name(name) {
    if (enabled()) started = now();
}

StepTimes::Scope::~Scope() {
    if (enabled()) Log::info("Step time %s: %.1f ms", name, milliseconds(now() - started));
}

StepTimes::Sum::Sum(const char* name) : name(name) { sums().push_back(this); }

void StepTimes::Sum::begin() {
    if (enabled()) started = now();
}

void StepTimes::Sum::end() {
    if (!enabled()) return;
    total += now() - started;
    ++spans;
}

void StepTimes::Sum::report() {
    if (!enabled() || spans == 0) return;
    Log::info("Step time %s: %.1f ms over %i", name, milliseconds(total), spans);
    total = 0;
    spans = 0;
}

void StepTimes::reportSums() {
    for (Sum* sum : sums()) sum->report();
}
