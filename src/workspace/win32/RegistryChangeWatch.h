// A change signal of one registry key of the current user: an event that the registry sets
// when a value of the key changes, armed again after each change. A key that cannot be opened
// or watched gives no signal (traced once), and its setting is then read at every question.
#pragma once

#include "workspace/WatchedSetting.h"

#include <windows.h>

class RegistryChangeWatch {
public:
    explicit RegistryChangeWatch(const char* subKey) : subKey(subKey) {}
    ~RegistryChangeWatch();
    RegistryChangeWatch(const RegistryChangeWatch&) = delete;
    RegistryChangeWatch& operator=(const RegistryChangeWatch&) = delete;

    // Whether the key changed since the last poll; the first poll sets the watch up and says
    // changed. A change is armed again before it is reported, so the read that follows never
    // misses a later one.
    WatchedSetting::Signal poll();

private:
    bool arm();
    void fail(const char* what, long error);

    const char* subKey;
    HKEY key = nullptr;
    HANDLE event = nullptr;
    bool started = false;
    bool failed = false;
};
