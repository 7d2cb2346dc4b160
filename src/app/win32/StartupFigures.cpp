/*
 * Asks the system for the process's own times, memory and object counts and writes them to the log
 * as single lines. Both trace functions take their memory figure from the same helper, and a
 * failed query shows up as 0 in the line instead of stopping the trace.
 */
#include "app/win32/StartupFigures.h"

#include "base/Log.h"

#include <windows.h>
#include <psapi.h>

namespace {

unsigned privateKilobytes() {
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof memory)) return 0;
    // Some systems leave PrivateUsage empty; the committed private memory is then the page-file
    // usage.
    return (unsigned)((memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1024);
}

}  // namespace

unsigned millisecondsSinceProcessStart() {
    FILETIME created, exited, kernel, user, now;
    unsigned elapsedMs = 0;
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER a, b;
        a.LowPart = created.dwLowDateTime;
        a.HighPart = created.dwHighDateTime;
        b.LowPart = now.dwLowDateTime;
        b.HighPart = now.dwHighDateTime;
        // File times count in units of 100 ns, so 10000 make a millisecond: a difference of
        // 15,000,000 gives 1500 ms. The comparison keeps the unsigned subtraction from wrapping
        // when the clock was set back after the start; the result then stays 0.
        if (b.QuadPart > a.QuadPart) elapsedMs = (unsigned)((b.QuadPart - a.QuadPart) / 10000);
    }
    return elapsedMs;
}

void traceStartupFigures() {
    Log::info("Start-up done after %u ms, private bytes %u KB", millisecondsSinceProcessStart(),
              privateKilobytes());
}

void traceProcessFigures(const char* when) {
    HANDLE process = GetCurrentProcess();
    DWORD handles = 0;
    if (!GetProcessHandleCount(process, &handles)) handles = 0;
    Log::info("Process figures %s: GDI %u, USER %u, handles %u, private bytes %u KB", when,
              (unsigned)GetGuiResources(process, GR_GDIOBJECTS), (unsigned)GetGuiResources(process, GR_USEROBJECTS),
              (unsigned)handles, privateKilobytes());
}
