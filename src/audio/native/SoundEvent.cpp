// Native stand-in for the sound objects' event: a flag under a mutex with a condition variable.
#include "audio/SoundEvent.h"

#include <condition_variable>
#include <mutex>

namespace {
struct NativeEvent {
    std::mutex mutex;
    std::condition_variable signalled;
    bool set = false;
};
}  // namespace

Audio::SoundEvent::SoundEvent() : handle(new NativeEvent) {}

Audio::SoundEvent::~SoundEvent() { delete static_cast<NativeEvent*>(handle); }

void Audio::SoundEvent::set() {
    NativeEvent* e = static_cast<NativeEvent*>(handle);
    {
        std::lock_guard<std::mutex> guard(e->mutex);
        e->set = true;
    }
    e->signalled.notify_one();
}

bool Audio::SoundEvent::wait() {
    NativeEvent* e = static_cast<NativeEvent*>(handle);
    std::unique_lock<std::mutex> guard(e->mutex);
    e->signalled.wait(guard, [e] { return e->set; });
    e->set = false;
    return true;
}
