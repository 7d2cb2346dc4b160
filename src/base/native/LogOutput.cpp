// Native stand-in for the log's platform side: the file gets the same CR LF bytes that the
// Windows C runtime's text mode writes; the debugger output goes nowhere.
#include "base/LogOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

int LogOutput::create(const char* path) {
    ::unlink(path);
    return ::open(path, O_CREAT | O_TRUNC | O_RDWR, S_IRUSR | S_IWUSR);
}

void LogOutput::write(int fd, const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
    (void)!::write(fd, out.data(), out.size());
}

void LogOutput::close(int fd) { ::close(fd); }

void LogOutput::debug(const char*) {}
