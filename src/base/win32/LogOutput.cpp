// Log file and debugger output through the C runtime's text mode and OutputDebugStringA.
#include "base/LogOutput.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <cstring>

int LogOutput::create(const char* path) {
    DeleteFileA(path);
    return _open(path, _O_CREAT | _O_TRUNC | _O_RDWR | _O_TEXT, _S_IREAD | _S_IWRITE);
}

void LogOutput::write(int fd, const char* text) {
    (void)!_write(fd, text, (unsigned)std::strlen(text));
}

void LogOutput::close(int fd) { _close(fd); }

void LogOutput::debug(const char* text) { OutputDebugStringA(text); }
