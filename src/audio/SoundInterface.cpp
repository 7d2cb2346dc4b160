// Sound objects: playing, pausing and resuming, the volume and frequency controls, taking a
// buffer from the sound data and setting it up, and the thread's wake-up that refills streaming
// halves and gives finished buffers back.
#include "base/ThreadPlatform.h"
#include "audio/SoundInterface.h"

#include "audio/Device.h"
#include "audio/SoundData.h"

#include <cmath>
#include <cstring>

namespace {
// Gives each sound object's thread its own index.
std::atomic<int> g_threadIndex{0};
std::atomic<int> g_runningThreads{0};
const int halfBytes = Audio::SoundData::halfBytes;
}  // namespace

Audio::SoundInterface::SoundInterface() : SoundInterface(nullptr) {}

// Registers the object but does not start its thread. startThread() is separate, so the thread
// cannot reach virtual methods while a derived class is still being built.
Audio::SoundInterface::SoundInterface(SoundData* soundData)
    : data(soundData), thread(this, nullptr, g_threadIndex.fetch_add(1)) {
    node = Audio::get().getSoundList().pushBack(this);
}

// The thread is stopped first, so no wake-up can use the buffer while it is given back. Virtual
// calls made here reach this class's versions, not those of a derived class, whose part is already
// destroyed.
Audio::SoundInterface::~SoundInterface() {
    shutdown();
    if (node) node->remove(false);
    node = nullptr;
    lock.enter();
    releaseBuffer();
    state = stopped;
    lock.leave();
}

void Audio::SoundInterface::startThread() { thread.start(); }

// The flag is set before the event, so the woken thread sees it and skips its work. The exchange
// lets a second call return at once.
void Audio::SoundInterface::shutdown() {
    if (quitting.exchange(1)) return;
    event.set();
    thread.stop();
}

int Audio::SoundInterface::getRunningThreads() { return g_runningThreads.load(); }

int Audio::SoundInterface::run(Thread* worker, void* argument) {
    g_runningThreads.fetch_add(1);
    int result = Thread::Method::run(worker, argument);
    g_runningThreads.fetch_sub(1);
    return result;
}

void Audio::SoundInterface::step(Thread* worker, void*) {
    // Waiting here could last for ever, because the signal from shutdown() may already have been
    // used up by the automatic reset.
    if (quitting.load()) {  // the owner is about to ask the thread to stop
        ThreadPlatform::sleep(1);
        return;
    }
    if (!event.wait()) return;
    if (quitting.load() || worker->isStopRequested()) return;
    handleWakeUp();
}

// For 600000 bytes of unlooped WAV both halves start full and nextPosition is 524288. Entering
// half 1 refills half 0 with the last 75712 bytes and zeros, so endOfStream becomes 1. Entering
// half 0 makes it 2 and clears half 1. Entering half 1 again stops the buffer.
void Audio::SoundInterface::handleWakeUp() {
    lock.enter();
    if (buffer && data) {
        if (data->isStreaming()) {
            uint32_t cursor = buffer->getCurrentPosition();
            int half = cursor < uint32_t(halfBytes) ? 0 : 1;
            // A wake-up without a change of half, such as one caused by a stop, must not refill
            // anything.
            if (half != currentHalf) {
                currentHalf = half;
                if (endOfStream == 0) {
                    int d = half == 0 ? 1 : 0;  // the half just played
                    // Remembers where each half came from, so that acquireBuffer() can rebuild
                    // both in another buffer after a pause.
                    halfPosition[d] = nextPosition;
                    refillHalf = d;
                    int n = data->fill(buffer, nextPosition, uint32_t(d * halfBytes), halfBytes, loop != 0);
                    if (n < halfBytes) endOfStream = 1;
                    nextPosition = data->tell();
                } else if (endOfStream == 1) {
                    // The last half now plays to its end. The half just left would play again
                    // until the stop takes effect: silence it.
                    endOfStream = 2;
                    clearHalf(half == 0 ? 1 : 0);
                } else if (state != stopped) {
                    buffer->stop();
                    // Causes one more wake-up, so the buffer is given back even if its status
                    // below still says playing.
                    event.set();
                    state = stopped;
                }
            }
        }
        uint32_t status = 0;
        if (!buffer->getStatus(status) || !(status & Buffer::statusPlaying)) {
            if (state == pending) {
                releaseBuffer();  // paused: the cursor and the positions stay for the resume
            } else {
                releaseBuffer();
                state = stopped;
                if (autoRecycle) recycle();
            }
        }
    }
    wakeUps.fetch_add(1);
    lock.leave();
}

// The caller holds the lock and has checked that there is a buffer.
void Audio::SoundInterface::clearHalf(int half) {
    void* first = nullptr;
    void* second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    if (!buffer->lock(uint32_t(half * halfBytes), uint32_t(halfBytes), &first, &firstBytes, &second, &secondBytes))
        return;
    std::memset(first, 0, firstBytes);
    if (second) std::memset(second, 0, secondBytes);
    buffer->unlock(first, firstBytes, second, secondBytes);
}

void Audio::SoundInterface::resetFields() {
    releaseBuffer();
    state = stopped;
    loop = 0;
    halfPosition[0] = halfPosition[1] = 0;
    refillHalf = 1;
    currentHalf = 0;
    nextPosition = -1;
    volume = 1.0f;
    frequencyFactor = 1.0f;
    savedCursor = 0;
    endOfStream = 0;
    autoRecycle = 0;
}

void Audio::SoundInterface::init(SoundData* soundData) {
    lock.enter();
    // Must come before data changes: resetFields() gives the buffer back to the sound data it was
    // taken from.
    resetFields();
    data = soundData;
    lock.leave();
}

// A sound already playing is left alone, its loop setting included. A stopped one starts from the
// beginning, while a pending one keeps its positions and cursor and so continues. Below the
// audible volume it stays pending until setVolume() raises it.
void Audio::SoundInterface::play(bool looping) {
    lock.enter();
    if (state != playing) {
        if (data && data->getKind() != SoundData::failed && Audio::get().getDevice()) {
            if (state == stopped) {
                halfPosition[0] = 0;
                halfPosition[1] = data->positionOfByte(halfBytes);
                refillHalf = 1;
                nextPosition = -1;
                currentHalf = 0;
                savedCursor = 0;
                endOfStream = 0;
            }
            loop = looping ? 1 : 0;
            state = pending;
            startIfAudible();
        } else if (autoRecycle) {
            state = stopped;
            recycle();
        }
    }
    lock.leave();
}

// Maps 0 to 1 onto -10000 to 0 along a square root: volume 0.25 gives 5000 - 10000 = -5000.
void Audio::SoundInterface::applyVolume() {
    if (buffer && Audio::get().getDevice())
        buffer->setVolume(int32_t(10000.0f * std::sqrt(volume)) - 10000);
}

// Also starts a pending sound that becomes audible and suspends a playing one that no longer is.
void Audio::SoundInterface::setVolume(float value) {
    lock.enter();
    volume = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    applyVolume();
    startIfAudible();
    lock.leave();
}

void Audio::SoundInterface::setFrequency(float factor) {
    lock.enter();
    // Kept even without a buffer, for acquireBuffer() to apply. Factor 0.5 on 44100 Hz data sets
    // 22050.
    frequencyFactor = factor > 0.0f ? factor : 0.0f;
    if (buffer && data && Audio::get().getDevice())
        buffer->setFrequency(uint32_t(frequencyFactor * float(data->getFormat().samplesPerSec)));
    lock.leave();
}

void Audio::SoundInterface::recycle() {}

// An inaudible sound should not occupy a buffer. The stop wakes the thread, which finds the state
// pending and gives the buffer back; the cursor is read before the stop for the later resume.
void Audio::SoundInterface::startIfAudible() {
    if (volume > audibleVolume) {
        resume();
    } else if (state == playing && buffer) {
        state = pending;
        savedCursor = buffer->getCurrentPosition();
        buffer->stop();
    }
}

void Audio::SoundInterface::resume() {
    if (state != pending) return;
    // While sound is switched off nothing starts; a one-shot sound is not kept waiting.
    if (!Audio::get().isEnabled() || (!buffer && !acquireBuffer())) {
        if (autoRecycle) {
            state = stopped;
            recycle();
        }
        return;
    }
    // A streaming buffer always loops, since its halves are refilled in turn; handleWakeUp() ends
    // the sound.
    start(loop || data->isStreaming());
    state = playing;
}

bool Audio::SoundInterface::acquireBuffer() {
    if (!data) return false;
    buffer = data->acquire();
    if (!buffer) return false;
    if (!quitting.load()) startThread();
    int restored = data->restore(buffer);
    if (restored < 0) {
        data->release(buffer);
        return false;
    }
    if (data->isStreaming()) {
        data->fill(buffer, halfPosition[0], 0, halfBytes, loop != 0);
        data->fill(buffer, halfPosition[1], halfBytes, halfBytes, loop != 0);
        if (nextPosition == -1) nextPosition = data->tell();
        const uint32_t offsets[3] = {uint32_t(halfBytes - 1), uint32_t(2 * halfBytes - 1), Buffer::offsetStop};
        buffer->setNotifications(offsets, 3, event);
    } else {
        if (restored > 0) data->fill(buffer, 0, 0, data->getDataLength(), false);
        const uint32_t offsets[1] = {Buffer::offsetStop};
        buffer->setNotifications(offsets, 1, event);
    }
    if (frequencyFactor != 1.0f)
        buffer->setFrequency(uint32_t(frequencyFactor * float(data->getFormat().samplesPerSec)));
    applyVolume();
    buffer->setCurrentPosition(savedCursor);
    return true;
}

void Audio::SoundInterface::start(bool looping) {
    if (buffer) buffer->play(looping);
}

void Audio::SoundInterface::update() {}

// Can be called repeatedly, because release() sets the buffer pointer to null through its
// reference.
void Audio::SoundInterface::releaseBuffer() {
    if (!buffer) return;
    if (data)
        data->release(buffer);
    else
        buffer = nullptr;
}

void Audio::SoundInterface::pause() {
    lock.enter();
    if (state == playing && buffer) {
        // A one-shot sound is not kept for a resume: pausing ends it and recycles it.
        if (autoRecycle) {
            buffer->stop();
            releaseBuffer();
            state = stopped;
            recycle();
        } else {
            state = pending;
            savedCursor = buffer->getCurrentPosition();
            buffer->stop();
        }
    }
    lock.leave();
}

// The buffer is stopped before it returns to the pool, where another sound may take it, and data
// is cleared last because releaseBuffer() needs it.
void Audio::SoundInterface::detach() {
    lock.enter();
    if (buffer) buffer->stop();
    releaseBuffer();
    state = stopped;
    data = nullptr;
    lock.leave();
}

int Audio::SoundInterface::getState() {
    lock.enter();
    int s = state;
    lock.leave();
    return s;
}

bool Audio::SoundInterface::hasBuffer() {
    lock.enter();
    bool has = buffer != nullptr;
    lock.leave();
    return has;
}

int Audio::SoundInterface::getHalfPosition(int half) {
    lock.enter();
    // The mask keeps the index at 0 or 1 for any argument; 3 gives 1.
    int p = halfPosition[half & 1];
    lock.leave();
    return p;
}
