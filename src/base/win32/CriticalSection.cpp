// The lock as a Win32 critical section.
#include "base/CriticalSection.h"

#include <windows.h>

// Keeps a heap-allocated CRITICAL_SECTION behind an untyped handle for the lifetime of the object.
// The owning thread may enter again, but each enter needs its own leave.
CriticalSection::CriticalSection() : handle(new CRITICAL_SECTION) {
    InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(handle));
}

CriticalSection::~CriticalSection() {
    // Has to come before the memory is freed, and no thread may still hold the lock.
    DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(handle));
    delete static_cast<CRITICAL_SECTION*>(handle);
}

void CriticalSection::enter() { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(handle)); }
void CriticalSection::leave() { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(handle)); }
