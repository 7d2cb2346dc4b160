// The hourly check for a newer version: when a check is due (two minutes after start, then every
// hour, only while the user wants it), the answer of the update server, and the balloon that
// announces a newer version. The request itself runs on an UpdateWorker, so the main loop that
// calls tick() in every pass never waits on the network.
#pragma once

#include "app/UpdateWorker.h"
#include "base/Registry.h"
#include "base/String.h"

#include <cstdint>

namespace UpdateCheck {

const uint32_t intervalMs = 3600000;
const uint32_t firstCheckAfterMs = 120000;
const uint32_t balloonTimeoutMs = 10000;
const int maxVersionLength = 31;

// When a check is due. Times are millisecond counter values; the differences are unsigned, so
// the wrap of the counter after 49.7 days is harmless.
class Schedule {
public:
    explicit Schedule(uint32_t startMs) : lastCheckMs(startMs - (intervalMs - firstCheckAfterMs)) {}
    // True when a check is to start now, and then counts it as made. While the user's setting is
    // off nothing is counted, so a check that was due runs in the first pass after switching on.
    bool isDue(uint32_t nowMs, bool enabled);
    // Milliseconds until isDue holds (0: now); UINT32_MAX while the user's setting is off.
    uint32_t untilDue(uint32_t nowMs, bool enabled) const;

private:
    uint32_t lastCheckMs;
};

enum class Answer { Current, Newer, Unusable };

// Compares the body of the version file with the own version. The body may carry blanks and
// line ends around the version; what remains must look like a version (digits separated by
// single dots, at most maxVersionLength characters), else the answer is Unusable: an empty
// body, an HTML page of a proxy or captive portal, or garbage never announce anything. Versions
// compare number by number ("1.9" < "1.10"); only a higher one is Newer, and newest receives it.
Answer compare(const char* ownVersion, const char* body, int length, String* newest);

// The balloon of a newer version, from the current language's texts.
struct Balloon {
    String title;
    String text;
};
Balloon makeBalloon(const char* ownVersion, const char* newest);

// The address a click on the balloon opens: the current language's "HomePage" text, but only
// when it is a web address (http:// or https:// and a host, no blanks or control characters).
// A language file is outside input; anything else it holds (a program path, a document, a
// command) would be run by the shell, so it gives the empty string instead.
String homePageAddress();
bool isWebAddress(const char* address);

// Schedule, worker and compare together: the piece the main loop polls.
class Checker {
public:
    Checker(const char* ownVersion, uint32_t startMs) : version(ownVersion), schedule(startMs) {}
    // Starts a due request to the update server named under the program's key (read only when a
    // request starts) and collects a finished one. True when a newer version was found; balloon
    // is then filled.
    bool tick(uint32_t nowMs, bool enabled, Registry::Key key, Balloon* balloon);
    bool isBusy() const { return worker.isBusy(); }
    // Milliseconds until tick starts the next request; UINT32_MAX while the setting is off.
    uint32_t untilDue(uint32_t nowMs, bool enabled) const { return schedule.untilDue(nowMs, enabled); }

private:
    String version;
    Schedule schedule;
    UpdateWorker worker;
};

}  // namespace UpdateCheck
