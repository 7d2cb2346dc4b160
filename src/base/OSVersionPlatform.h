// The platform side of the version query: reads the running system's version into info; false
// when it cannot. Implemented in win32/ and native/.
#pragma once

#include "base/OSVersion.h"

namespace OSVersionPlatform {
bool read(OSVersion::Info& info);
}
