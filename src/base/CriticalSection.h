// A lock for code shared between the main thread and the audio threads (a critical section on
// Windows). Not copyable; enter and leave must pair up on the same thread.
#pragma once

class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter();
    void leave();

private:
    void* handle;
};
