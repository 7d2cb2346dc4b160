// The audio system record: start-up on the output device, the sound switch, the per-frame
// update and the release of everything at shutdown and at process exit.
#include "audio/Audio.h"

#include "audio/Device.h"
#include "audio/Sound2D.h"
#include "audio/Sound3D.h"
#include "audio/SoundData.h"
#include "base/Log.h"
#include "base/Thread.h"
#include "base/ThreadPlatform.h"

namespace {
Audio::DeviceOpener*& installedOpener() {
    static Audio::DeviceOpener* opener = nullptr;
    return opener;
}
Audio::Clock& clockSlot() {
    static Audio::Clock clock = &ThreadPlatform::milliseconds;
    return clock;
}
}  // namespace

Audio::DeviceOpener& Audio::DeviceOpener::current() {
    DeviceOpener* opener = installedOpener();
    return opener ? *opener : platform();
}

void Audio::DeviceOpener::use(DeviceOpener* opener) { installedOpener() = opener; }

void Audio::useClock(Clock clock) { clockSlot() = clock ? clock : &ThreadPlatform::milliseconds; }

Audio& Audio::get() {
    static Audio record;
    return record;
}

Audio::Audio() {
    // The pools must outlive this record, whose destructor empties them: build them first.
    MemoryFactory<Sound2D>::getFreeCount();
    MemoryFactory<Sound3D>::getFreeCount();
}

Audio::~Audio() {
    releaseEverything();
    // Sound objects registered after a free (or without one) are deleted; the pooled ones
    // were destroyed with their pools above and have left the registry.
    while (List<SoundInterface*>::Node* node = sounds.first()) {
        SoundInterface* sound = node->element;
        sound->forgetNode();
        sounds.removeNode(node, false);
        delete sound;
    }
    soundData.clear(true);
}

bool Audio::has3DListener() const { return device && device->hasListener(); }

void Audio::init(int bits, void* window, int use3D, int level, int rate) {
    Log::enter("Audio", "init");
    if (device) {
        Log::leave();
        return;
    }
    const char* failedCall = "DirectSoundCreate8()";
    device = DeviceOpener::current().open(bits, window, use3D != 0, level, rate, &failedCall);
    if (!device) {
        Log::info("no sound output: the program runs silently");
        Log::error("in %s", failedCall);
        return;
    }
    MemoryFactory<Sound2D>::enableLocking();
    MemoryFactory<Sound3D>::enableLocking();
    enabled = 1;
    lastShrink = clockSlot()();
    for (List<SoundData*>::Node* node = soundData.first(); node; node = node->next)
        node->element->createInitialBuffers();
    Log::leave();
}

void Audio::setEnabled(bool flag) {
    if (!device) return;  // without output the switch stays off
    enabled = flag ? 1 : 0;
    if (!flag) pauseAll();
}

void Audio::pauseAll() {
    for (List<SoundInterface*>::Node* node = sounds.first(); node;) {
        List<SoundInterface*>::Node* next = node->next;
        node->element->pause();
        node = next;
    }
}

void Audio::update(const vec3d& position, const vec3d& front, const vec3d& up) {
    if (!enabled || !device) return;
    if (device->hasListener()) device->setListener(position, front, up);
    for (List<SoundInterface*>::Node* node = sounds.first(); node; node = node->next)
        node->element->update();
    const uint32_t now = clockSlot()();
    if (uint32_t(now - lastShrink) >= shrinkInterval) {
        lastShrink = now;
        for (List<SoundData*>::Node* node = soundData.first(); node; node = node->next)
            node->element->shrink();
    }
}

void Audio::free() {
    Log::enter("Audio", "free");
    releaseEverything();
    Log::leave();
}

void Audio::releaseEverything() {
    MemoryFactory<Sound2D>::clear();
    MemoryFactory<Sound3D>::clear();
    // Sound objects that someone else owns stay alive: they give their buffers back and forget
    // their data before it goes, and they no longer belong to the emptied registry.
    for (List<SoundInterface*>::Node* node = sounds.first(); node; node = node->next) {
        node->element->detach();
        node->element->forgetNode();
    }
    sounds.clear(false);
    soundData.clear(true);
    delete device;
    device = nullptr;
    enabled = 0;
}
