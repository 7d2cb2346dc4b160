// Worker threads: the body's loop, stops that return, restarts, and a stop of a blocked body.
#include "base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

class CountingMethod : public Thread::Method {
public:
    std::atomic<int> steps{0};
    int stepMilliseconds = 0;
    void step(Thread*, void* argument) override {
        ++steps;
        *static_cast<std::atomic<int>*>(argument) += 1;
        if (stepMilliseconds) std::this_thread::sleep_for(std::chrono::milliseconds(stepMilliseconds));
        else std::this_thread::yield();
    }
};

// Waits for a state; the bound only guards against hanging, since a loaded machine may take long.
template <typename Condition>
void waitUntil(Condition done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void waitFor(const std::atomic<int>& counter, int atLeast) {
    waitUntil([&] { return counter.load() >= atLeast; });
}

TEST(ThreadTest, StopOfANeverStartedThreadReturnsAtOnce) {
    CountingMethod method;
    std::atomic<int> calls{0};
    Thread thread(&method, &calls, 3);
    thread.stop();
    EXPECT_EQ(thread.getId(), 0u);
    EXPECT_EQ(thread.getIndex(), 3);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(method.steps.load(), 0);
}

TEST(ThreadTest, BodyStepsUntilStoppedThenFinishes) {
    CountingMethod method;
    method.stepMilliseconds = 10;
    std::atomic<int> calls{0};
    Thread thread(&method, &calls, 0);
    thread.start();
    EXPECT_NE(thread.getId(), 0u);
    waitFor(calls, 3);
    thread.stop();
    EXPECT_TRUE(thread.isFinished());
    EXPECT_TRUE(thread.isRunning());
    EXPECT_EQ(thread.getId(), 0u);
    const int afterStop = calls.load();
    EXPECT_GE(afterStop, 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), afterStop);  // no step after the stop returned
}

TEST(ThreadTest, AStoppedThreadCanBeStartedAgain) {
    CountingMethod method;
    std::atomic<int> calls{0};
    Thread thread(&method, &calls, 0);
    thread.start();
    waitFor(calls, 1);
    thread.stop();
    const int first = calls.load();
    thread.start();
    waitFor(calls, first + 5);
    EXPECT_GE(calls.load(), first + 5);  // the old stop request did not end the new run at once
    thread.stop();
    EXPECT_TRUE(thread.isFinished());
}

// A body whose step waits on an event that only the test sets: the stop gives up after its
// time-out and the test then lets the worker finish. Once released, steps return at once.
class BlockingMethod : public Thread::Method {
public:
    std::mutex mutex;
    std::condition_variable wake;
    bool released = false;
    std::atomic<int> entered{0};
    std::atomic<int> runsEnded{0};
    int run(Thread* thread, void* argument) override {
        const int result = Thread::Method::run(thread, argument);
        ++runsEnded;
        return result;
    }
    void step(Thread*, void*) override {
        ++entered;
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return released; });
        lock.unlock();
        std::this_thread::yield();
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        wake.notify_all();
    }
};

TEST(ThreadTest, StopOfABlockedBodyGivesUpAfterTheTimeOut) {
    BlockingMethod method;
    Thread thread(&method, nullptr, 0);
    thread.setStopTimeout(100);
    thread.start();
    waitFor(method.entered, 1);
    thread.stop();
    EXPECT_EQ(thread.getId(), 0u);
    EXPECT_FALSE(thread.isFinished());

    method.release();  // the worker sees the stop request after its step and ends
    waitUntil([&] { return thread.isFinished(); });
    EXPECT_TRUE(thread.isFinished());
}

// The owner's Thread is destroyed while its worker is still blocked in a step: once the step
// returns, the worker must end without reaching the freed Thread (heap-allocated so that the
// address sanitizer sees any such access).
TEST(ThreadTest, DestroyingAThreadWhoseStepOutlastsTheStopLeavesTheWorkerSafe) {
    BlockingMethod method;
    auto thread = std::make_unique<Thread>(&method, nullptr, 0);
    thread->setStopTimeout(100);
    thread->start();
    waitFor(method.entered, 1);
    thread.reset();  // the destructor's stop gives up after 100 ms

    method.release();
    waitFor(method.runsEnded, 1);
    EXPECT_EQ(method.runsEnded.load(), 1);
    EXPECT_EQ(method.entered.load(), 1);  // the stop request was seen: no further step
}

// A restart after a stop that gave up must not revive the old worker's run: released, the old
// worker ends while the new one goes on until its own stop.
TEST(ThreadTest, ARestartAfterAStopThatGaveUpLetsTheOldWorkerEnd) {
    BlockingMethod method;
    Thread thread(&method, nullptr, 0);
    thread.setStopTimeout(100);
    thread.start();
    waitFor(method.entered, 1);
    thread.stop();
    thread.start();
    waitFor(method.entered, 2);

    method.release();
    waitFor(method.runsEnded, 1);
    EXPECT_EQ(method.runsEnded.load(), 1);
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(thread.isFinished());
    thread.stop();
    EXPECT_TRUE(thread.isFinished());
    waitFor(method.runsEnded, 2);
    EXPECT_EQ(method.runsEnded.load(), 2);
}

}  // namespace
