// The sound objects' event: an unnamed auto-reset Win32 event. The wait also returns for
// messages to the thread (QS_ALLINPUT) and then reports that the event was not signalled.
#include "audio/SoundEvent.h"

#include <windows.h>

Audio::SoundEvent::SoundEvent() : handle(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

Audio::SoundEvent::~SoundEvent() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
}

void Audio::SoundEvent::set() {
    if (handle) SetEvent(static_cast<HANDLE>(handle));
}

bool Audio::SoundEvent::wait() {
    if (!handle) {
        Sleep(10);
        return false;
    }
    HANDLE h = static_cast<HANDLE>(handle);
    return MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0;
}
