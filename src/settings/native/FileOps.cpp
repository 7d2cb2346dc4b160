// Native stand-in for the theme store's file-system operations over POSIX calls.
#include "settings/FileOps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool FileOps::isMissing(const String& path) {
    if (path.isEmpty()) return true;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) return false;
    return errno == ENOENT || errno == ENOTDIR;
}

bool FileOps::makeFolder(const String& path) {
    return !path.isEmpty() && ::mkdir(path.c_str(), 0755) == 0;
}

bool FileOps::renameFile(const String& from, const String& to) {
    // rename() would replace an existing target; a hard link fails on one, as on Windows.
    if (from.isEmpty() || to.isEmpty()) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool FileOps::removeFile(const String& path) {
    return !path.isEmpty() && ::unlink(path.c_str()) == 0;
}

char FileOps::separator() { return '/'; }
