// The platform side of the worker threads: creating the worker, releasing its handle, sleeping,
// a millisecond clock. Implemented in win32/ and native/.
#pragma once

#include <cstdint>

namespace ThreadPlatform {
// Starts entry(argument) on a new thread; returns its handle (null on failure) and id.
void* create(unsigned (*entry)(void*), void* argument, uint32_t* id);
// Releases the handle; finished tells whether the worker has ended (else it is left running).
void release(void* handle, bool finished);
void sleep(int milliseconds);
uint32_t milliseconds();
}
