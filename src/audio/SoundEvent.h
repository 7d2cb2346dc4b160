// The auto-reset event a sound object's thread sleeps on; the output device signals it at
// buffer positions, the object itself to end its thread.
#pragma once

#include "audio/Audio.h"

class Audio::SoundEvent {
public:
    SoundEvent();
    ~SoundEvent();
    SoundEvent(const SoundEvent&) = delete;
    SoundEvent& operator=(const SoundEvent&) = delete;

    void set();
    // Sleeps until the event is signalled (then resets it); false when the wait failed.
    bool wait();
    // The platform's handle (a Win32 event on Windows).
    void* getHandle() const { return handle; }

private:
    void* handle;
};
