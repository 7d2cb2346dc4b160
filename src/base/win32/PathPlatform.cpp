// Module file name and full paths through kernel32.
#include "base/PathPlatform.h"

#include <windows.h>

int PathPlatform::getModuleFileName(char* buffer, int size) {
    if (size <= 0) return 0;
    const DWORD count = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    // XP leaves a cut result unterminated; later systems terminate it. Terminate it in both cases.
    if (count == 0) {
        buffer[0] = 0;
        return 0;
    }
    if (count >= static_cast<DWORD>(size)) {
        buffer[size - 1] = 0;
        return size - 1;
    }
    buffer[count] = 0;
    return static_cast<int>(count);
}

int PathPlatform::getFullPathName(const char* path, char* buffer, int size) {
    if (size <= 0) return 0;
    const DWORD count = GetFullPathNameA(path, static_cast<DWORD>(size), buffer, nullptr);
    // A result that does not fit gives the size it would need: no path.
    if (count == 0 || count >= static_cast<DWORD>(size)) {
        buffer[0] = 0;
        return 0;
    }
    return static_cast<int>(count);
}

char PathPlatform::separator() { return '\\'; }
