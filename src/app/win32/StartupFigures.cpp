#include "app/win32/StartupFigures.h"

#include "base/Log.h"

#include <windows.h>
#include <psapi.h>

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
        if (b.QuadPart > a.QuadPart) elapsedMs = (unsigned)((b.QuadPart - a.QuadPart) / 10000);
    }
    return elapsedMs;
}

void traceStartupFigures() {
    const unsigned elapsedMs = millisecondsSinceProcessStart();
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    memory.cb = sizeof memory;
    unsigned privateKb = 0;
    if (GetProcessMemoryInfo(GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&memory, sizeof memory))
        // Some systems leave PrivateUsage empty; the committed private memory is then the
        // page-file usage.
        privateKb = (unsigned)((memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) / 1024);
    Log::info("Start-up done after %u ms, private bytes %u KB", elapsedMs, privateKb);
}
