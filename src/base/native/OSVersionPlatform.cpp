// Native stand-in: no Windows version; the record stays cleared, so every version test is
// false and the version code is 0.
#include "base/OSVersion.h"
#include "base/OSVersionPlatform.h"

bool OSVersionPlatform::read(OSVersion::Info&) { return false; }
