// Worker thread start, body loop and bounded stop. Each start makes a fresh flag record, shared
// by the owner's Thread and the worker's own handle, so a worker left running by a stop that
// gave up keeps its stop request and never reaches the owner's memory.
#include "base/Thread.h"
#include "base/ThreadPlatform.h"

#include "base/Log.h"

int Thread::Method::run(Thread* thread, void* arg) {
    Flags& flags = *thread->flags;
    const bool stopAtOnce = flags.stopRequest.load() != 0;
    flags.running.store(1);
    if (!stopAtOnce) {
        while (flags.stopRequest.load() == 0) step(thread, arg);
    }
    flags.finished.store(1);
    return 0;
}

Thread::Thread(Method* body, void* arg, int threadIndex)
    : flags(std::make_shared<Flags>()), index(threadIndex), argument(arg), method(body) {}

Thread::Thread(WorkerSide, const Thread& owner)
    : flags(owner.flags), index(owner.index), argument(owner.argument), method(owner.method),
      workerSide(true) {}

// The owner stops the thread before it destroys itself; this stop only catches an owner that
// forgot, so that no worker outlives its record unnoticed.
Thread::~Thread() { stop(); }

unsigned Thread::entry(void* workerHandle) {
    std::unique_ptr<Thread> worker(static_cast<Thread*>(workerHandle));
    return (unsigned)worker->method->run(worker.get(), worker->argument);
}

void Thread::start() {
    if (workerSide || threadId != 0 || !method) return;
    // A thread may be started again after a stop: the flags of the last run must not end it,
    // and a worker of the last run that is still running keeps its own flags.
    flags = std::make_shared<Flags>();
    Thread* worker = new Thread(WorkerSide{}, *this);
    uint32_t id = 0;
    handle = ThreadPlatform::create(&Thread::entry, worker, &id);
    if (handle)
        threadId = id;
    else
        delete worker;
}

void Thread::stop() {
    if (workerSide || threadId == 0) return;
    Flags& shared = *flags;
    shared.stopRequest.store(1);
    ThreadPlatform::sleep(1);
    const uint32_t begin = ThreadPlatform::milliseconds();
    while (shared.finished.load() == 0) {
        if ((uint32_t)(ThreadPlatform::milliseconds() - begin) >= (uint32_t)stopTimeoutMs) {
            Log::write("Thread::stop(): thread %i did not finish within %i ms; left running.\n",
                       (int)index, stopTimeoutMs);
            break;
        }
        ThreadPlatform::sleep(4);
        shared.stopRequest.store(1);
    }
    ThreadPlatform::release(handle, shared.finished.load() != 0);
    handle = nullptr;
    threadId = 0;
}
