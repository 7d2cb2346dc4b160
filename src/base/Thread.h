// Worker thread: runs the body of a Thread::Method (the streaming loop of a sound object) until
// its owner asks it to stop. The flags are single-writer words shared between the owner and
// the worker, so they are atomic.
#pragma once

#include <atomic>
#include <cstdint>

class Thread {
public:
    // The body of a thread. run() loops over step() until a stop is requested.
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

    bool isStopRequested() const { return stopRequest.load() != 0; }
    bool isRunning() const { return running.load() != 0; }
    bool isFinished() const { return finished.load() != 0; }
    uint32_t getId() const { return threadId; }
    int getIndex() const { return index; }

    // A worker whose step does not return within this time is left running: the stop traces
    // it and goes on, so a blocked body cannot hang its owner.
    static const int defaultStopTimeoutMs = 2000;
    void setStopTimeout(int milliseconds) { stopTimeoutMs = milliseconds; }

private:
    static unsigned entry(void* self);

    std::atomic<int32_t> stopRequest{0};
    std::atomic<int32_t> finished{0};
    std::atomic<int32_t> running{0};
    uint32_t threadId = 0;
    int32_t index = 0;
    void* argument = nullptr;
    Method* method = nullptr;
    void* handle = nullptr;
    int stopTimeoutMs = defaultStopTimeoutMs;
};
