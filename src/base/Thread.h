// Worker thread: runs the body of a Thread::Method (the streaming loop of a sound object) until
// its owner asks it to stop. The flags of one run live in a record shared by the owner and the
// worker; the worker holds its own handle on that record, so a worker that outlives a stop
// that gave up still writes only into memory it keeps alive. The flags are single-writer words,
// so they are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class Thread {
public:
    // The body of a thread. run() loops over step() until a stop is requested. The Thread that
    // run() and step() receive is the worker's own handle: it stays valid while the worker
    // runs, even when the owner's Thread is gone. It shares the owner's flags and index, has
    // id 0 and can neither start nor stop a worker.
    class Method {
    public:
        virtual ~Method() = default;
        virtual int run(Thread* thread, void* argument);
        virtual void step(Thread* thread, void* argument) = 0;
    };

    Thread(Method* method, void* argument, int index);
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the worker; the owner calls it while the thread id is 0.
    void start();
    // Asks the worker to stop and waits for it to finish, at most the stop time-out.
    void stop();

    bool isStopRequested() const { return flags->stopRequest.load() != 0; }
    bool isRunning() const { return flags->running.load() != 0; }
    bool isFinished() const { return flags->finished.load() != 0; }
    uint32_t getId() const { return threadId; }
    int getIndex() const { return index; }

    // A worker whose step does not return within this time is left running: the stop traces
    // it and goes on, so a blocked body cannot hang its owner. The worker then ends on its own
    // after its step returns, touching only its own handle and the shared flags.
    static const int defaultStopTimeoutMs = 2000;
    void setStopTimeout(int milliseconds) { stopTimeoutMs = milliseconds; }

private:
    struct Flags {
        std::atomic<int32_t> stopRequest{0};
        std::atomic<int32_t> finished{0};
        std::atomic<int32_t> running{0};
    };

    // The worker's handle: same flags, body, argument and index as the owner's.
    struct WorkerSide {};
    Thread(WorkerSide, const Thread& owner);
    static unsigned entry(void* workerHandle);

    std::shared_ptr<Flags> flags;
    uint32_t threadId = 0;
    int32_t index = 0;
    void* argument = nullptr;
    Method* method = nullptr;
    void* handle = nullptr;
    int stopTimeoutMs = defaultStopTimeoutMs;
    bool workerSide = false;
};
