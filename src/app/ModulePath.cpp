// Module path helpers.
#include "app/ModulePath.h"

// Finds the file name by pointing behind the path's last separator, without copying.
const char* moduleFileName(const char* modulePath) {
    const char* name = modulePath;
    for (const char* p = modulePath; *p; ++p)
        if (*p == '\\' || *p == '/') name = p + 1;
    return name;
}
