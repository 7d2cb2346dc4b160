// Native stand-in for the critical section: a recursive mutex (a critical section may be
// entered again by the thread that holds it).
#include "base/CriticalSection.h"

#include <mutex>

CriticalSection::CriticalSection() : handle(new std::recursive_mutex) {}
CriticalSection::~CriticalSection() { delete static_cast<std::recursive_mutex*>(handle); }
void CriticalSection::enter() { static_cast<std::recursive_mutex*>(handle)->lock(); }
void CriticalSection::leave() { static_cast<std::recursive_mutex*>(handle)->unlock(); }
