// Worker thread start, body loop and bounded stop.
#include "base/Thread.h"
#include "base/ThreadPlatform.h"

#include "base/Log.h"

int Thread::Method::run(Thread* thread, void* arg) {
    const bool stopAtOnce = thread->stopRequest.load() != 0;
    thread->running.store(1);
    if (!stopAtOnce) {
        while (thread->stopRequest.load() == 0) step(thread, arg);
    }
    thread->finished.store(1);
    return 0;
}

Thread::Thread(Method* body, void* arg, int threadIndex)
    : index(threadIndex), argument(arg), method(body) {}

// The owner stops the thread before it destroys itself; this stop only catches an owner that
// forgot, so that no worker outlives its record unnoticed.
Thread::~Thread() {
    stop();
    if (handle) ThreadPlatform::release(handle, finished.load() != 0);
}

unsigned Thread::entry(void* self) {
    Thread* thread = static_cast<Thread*>(self);
    return (unsigned)thread->method->run(thread, thread->argument);
}

void Thread::start() {
    if (threadId != 0 || !method) return;
    if (handle) {  // a thread that was stopped before: its handle is no longer needed
        ThreadPlatform::release(handle, finished.load() != 0);
        handle = nullptr;
    }
    // A thread may be started again after a stop: the flags of the last run must not end it.
    stopRequest.store(0);
    finished.store(0);
    running.store(0);
    uint32_t id = 0;
    handle = ThreadPlatform::create(&Thread::entry, this, &id);
    if (handle) threadId = id;
}

void Thread::stop() {
    if (threadId == 0) return;
    stopRequest.store(1);
    ThreadPlatform::sleep(1);
    const uint32_t begin = ThreadPlatform::milliseconds();
    while (finished.load() == 0) {
        if ((uint32_t)(ThreadPlatform::milliseconds() - begin) >= (uint32_t)stopTimeoutMs) {
            Log::write("Thread::stop(): thread %i did not finish within %i ms; left running.\n",
                       (int)index, stopTimeoutMs);
            break;
        }
        ThreadPlatform::sleep(4);
        stopRequest.store(1);
    }
    ThreadPlatform::release(handle, finished.load() != 0);
    handle = nullptr;
    threadId = 0;
}
