// Native stand-in for worker threads on std::thread: a finished worker is joined, one that is
// still running is detached.
#include "base/Thread.h"
#include "base/ThreadPlatform.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<uint32_t> g_nextId{1};
}

void* ThreadPlatform::create(unsigned (*entry)(void*), void* argument, uint32_t* id) {
    *id = g_nextId.fetch_add(1);
    // Only the pointer is copied, so the argument's object must live as long as the worker uses
    // it. The caller owns the handle until release.
    return new std::thread([entry, argument] { entry(argument); });
}

void ThreadPlatform::release(void* handle, bool finished) {
    std::thread* thread = static_cast<std::thread*>(handle);
    if (!thread) return;
    // Destroying a std::thread that is still joinable ends the process, so it is joined or
    // detached first. Joining an unfinished worker would block the caller.
    if (thread->joinable()) {
        if (finished)
            thread->join();
        else
            thread->detach();
    }
    delete thread;
}

void ThreadPlatform::sleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t ThreadPlatform::milliseconds() {
    return (uint32_t)std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
