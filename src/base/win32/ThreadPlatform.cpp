// Worker threads on CreateThread; the handle is closed once the owner no longer needs it.
#include "base/Thread.h"
#include "base/ThreadPlatform.h"

#include <windows.h>
#include <mmsystem.h>

namespace {
// Starts threads whose entry function has another signature than CreateThread expects. create
// packs entry and argument into a heap block, and startRoutine unpacks it on the new thread, which
// from then on owns it. release closes only the handle and neither stops the thread nor waits for
// it.
struct Start {
    unsigned (*entry)(void*);
    void* argument;
};

DWORD WINAPI startRoutine(LPVOID parameter) {
    // Copied and freed before entry runs, so the block is gone even if entry ends the thread
    // without returning.
    Start start = *static_cast<Start*>(parameter);
    delete static_cast<Start*>(parameter);
    return start.entry(start.argument);
}
}  // namespace

void* ThreadPlatform::create(unsigned (*entry)(void*), void* argument, uint32_t* id) {
    Start* start = new Start{entry, argument};
    DWORD threadId = 0;
    HANDLE handle = CreateThread(nullptr, 0, startRoutine, start, 0, &threadId);
    if (!handle) {
        // No thread has started, so the block still belongs to this function.
        delete start;
        return nullptr;
    }
    *id = threadId;
    return handle;
}

void ThreadPlatform::release(void* handle, bool) {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
}

void ThreadPlatform::sleep(int milliseconds) { SleepEx((DWORD)milliseconds, FALSE); }

uint32_t ThreadPlatform::milliseconds() { return timeGetTime(); }
