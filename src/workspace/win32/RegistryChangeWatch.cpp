// Registry change notification of one key, polled without waiting.
#include "workspace/win32/RegistryChangeWatch.h"

#include "base/Log.h"

// Turns registry notifications into a signal that poll() collects without waiting. The first poll
// opens the key, creates the event and arms it; later ones test the event and arm it again. Any
// failure is final and leaves noSignal as the answer.
RegistryChangeWatch::~RegistryChangeWatch() {
    if (key) RegCloseKey(key);
    if (event) CloseHandle(event);
}

WatchedSetting::Signal RegistryChangeWatch::poll() {
    if (failed) return WatchedSetting::noSignal;
    if (!started) {
        // Set before the attempt, so a failed setup is not repeated.
        started = true;
        // Created when missing, as the shell's own settings read does: a key that appears later
        // would otherwise never be watched.
        const LONG opened = RegCreateKeyExA(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_NOTIFY,
                                            nullptr, &key, nullptr);
        if (opened != ERROR_SUCCESS) {
            key = nullptr;
            fail("cannot be opened", opened);
            return WatchedSetting::noSignal;
        }
        // Auto-reset: the successful wait in poll() also clears the event for the next change.
        event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!event) {
            fail("has no event", long(GetLastError()));
            return WatchedSetting::noSignal;
        }
        return arm() ? WatchedSetting::changed : WatchedSetting::noSignal;
    }
    if (WaitForSingleObject(event, 0) != WAIT_OBJECT_0) return WatchedSetting::unchanged;
    return arm() ? WatchedSetting::changed : WatchedSetting::noSignal;
}

bool RegistryChangeWatch::arm() {
    // A registration reports one change only, hence the new call after each. It covers values of
    // this key, not its subkeys.
    const LONG armed = RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, event, TRUE);
    if (armed == ERROR_SUCCESS) return true;
    fail("cannot be watched", armed);
    return false;
}

void RegistryChangeWatch::fail(const char* what, long error) {
    failed = true;
    Log::info("Registry: key %s %s (error %li); its setting is read every time", subKey, what,
              error);
}
