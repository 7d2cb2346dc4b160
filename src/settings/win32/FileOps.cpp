// File-system operations of the theme store over the Win32 file calls.
#include "settings/FileOps.h"

#include <windows.h>

bool FileOps::isMissing(const String& path) {
    if (path.isEmpty()) return true;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool FileOps::makeFolder(const String& path) {
    return !path.isEmpty() && CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool FileOps::renameFile(const String& from, const String& to) {
    // MoveFileA refuses an existing target.
    return !from.isEmpty() && !to.isEmpty() && MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool FileOps::removeFile(const String& path) {
    return !path.isEmpty() && DeleteFileA(path.c_str()) != 0;
}

char FileOps::separator() { return '\\'; }
