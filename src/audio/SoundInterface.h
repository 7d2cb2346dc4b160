// A sound object: plays one sound data, statically or streaming, and owns an event and a thread
// of its own. The thread sleeps on the event, which the output signals at buffer positions, and
// then refills the half of a streaming buffer that has just been played or gives a finished
// buffer back. The main thread (play, volume, pause) and the object's thread both change the
// state and the buffer, so each object guards them with its own lock.
#pragma once

#include "audio/Audio.h"
#include "audio/SoundEvent.h"
#include "base/CriticalSection.h"
#include "base/List.h"
#include "base/Thread.h"

#include <atomic>
#include <cstdint>

class Audio::SoundInterface : public Thread::Method {
public:
    enum State { stopped = 0, playing = 1, pending = 2 };

    // Volumes at or below this are paused rather than played.
    static constexpr float audibleVolume = 0.0125f;

    SoundInterface();
    explicit SoundInterface(SoundData* data);

    int run(Thread* thread, void* argument) override;
    void step(Thread* thread, void* argument) override;
    ~SoundInterface() override;
    // The fields as after construction, for an object taken from a pool.
    virtual void init(SoundData* data);
    virtual void play(bool loop);
    virtual void setFrequency(float factor);
    virtual void setVolume(float volume);
    virtual void recycle();

protected:
    virtual bool acquireBuffer();
    virtual void start(bool looping);

public:
    virtual void update();

protected:
    virtual void releaseBuffer();

public:
    // Switching sound off: an owned sound pauses and remembers its cursor; a one-shot sound
    // stops, gives its buffer back and returns to its pool.
    void pause();
    // Switching the output off: the buffer goes back and the data is forgotten; the object
    // stays usable but silent.
    void detach();
    // The registry node is dropped without unlinking (the registry is being emptied).
    void forgetNode() { node = nullptr; }

    int getState();
    bool hasBuffer();
    float getVolume() const { return volume; }
    SoundData* getSoundData() const { return data; }
    void setAutoRecycle(bool flag) { autoRecycle = flag ? 1 : 0; }
    bool isAutoRecycle() const { return autoRecycle != 0; }
    // The source positions the two halves of a streaming buffer were last filled from.
    int getHalfPosition(int half);
    // Wake-ups the thread has handled so far (tests wait on it).
    int getWakeUpCount() const { return wakeUps.load(); }
    // Sound-object threads currently running, over all objects.
    static int getRunningThreads();

protected:
    // The thread starts with the object's first buffer: before that nothing signals the event,
    // and an object that never sounds (the sliding sound of an icon that never slides) costs no
    // thread. The most derived destructor ends it while the object is still complete.
    void startThread();
    void shutdown();
    // One wake-up of the thread; the lock is taken inside.
    void handleWakeUp();

    // With the lock held:
    void resetFields();
    void startIfAudible();
    void resume();
    void applyVolume();
    void clearHalf(int half);

    CriticalSection lock;
    SoundData* data = nullptr;
    SoundEvent event;
    Thread thread;
    List<SoundInterface*>::Node* node = nullptr;
    Buffer* buffer = nullptr;
    int32_t state = stopped;
    int32_t loop = 0;
    int32_t halfPosition[2] = {0, 0};
    int32_t refillHalf = 1;
    int32_t currentHalf = 0;
    int32_t nextPosition = -1;
    float volume = 1.0f;
    float frequencyFactor = 1.0f;
    uint32_t savedCursor = 0;
    // 0 while the stream goes on; 1 once the last, partial half is written; 2 while that half
    // plays (the next change of half ends the sound).
    int32_t endOfStream = 0;
    int32_t autoRecycle = 0;
    std::atomic<int> quitting{0};
    std::atomic<int> wakeUps{0};
};
