// Native stand-in: the host build has no module resources.
#include "base/Resource.h"

bool Resource::locate(int, const char*, const unsigned char*&, int&) { return false; }
