// Native stand-ins for the module file name and full paths, with "/" as the folder separator.
#include "base/PathPlatform.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
int copyInto(const char* text, char* buffer, int size) {
    const size_t count = std::strlen(text);
    if (count == 0 || count >= static_cast<size_t>(size)) {
        buffer[0] = 0;
        return 0;
    }
    std::memcpy(buffer, text, count + 1);
    return static_cast<int>(count);
}
}  // namespace

int PathPlatform::getModuleFileName(char* buffer, int size) {
    if (size <= 0) return 0;
    const ssize_t count = ::readlink("/proc/self/exe", buffer, static_cast<size_t>(size - 1));
    if (count <= 0) {
        buffer[0] = 0;
        return 0;
    }
    buffer[count] = 0;
    return static_cast<int>(count);
}

int PathPlatform::getFullPathName(const char* path, char* buffer, int size) {
    if (size <= 0 || !path || !*path) return 0;
    char resolved[PATH_MAX];
    if (::realpath(path, resolved)) return copyInto(resolved, buffer, size);
    // Like the Windows call, a path that does not exist yet still has a full form.
    if (path[0] == '/') return copyInto(path, buffer, size);
    char joined[PATH_MAX * 2];
    if (!::getcwd(resolved, sizeof resolved)) return 0;
    std::strcpy(joined, resolved);
    std::strcat(joined, "/");
    std::strncat(joined, path, PATH_MAX - 1);
    return copyInto(joined, buffer, size);
}

char PathPlatform::separator() { return '/'; }
