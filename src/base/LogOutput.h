// The platform side of the trace log: creating, writing and closing the log file and the
// debugger output. The file is written in text mode, so each "\n" reaches the disk as CR LF.
#pragma once

namespace LogOutput {
int create(const char* path);       // delete, then create read/write; -1 on failure
void write(int fd, const char* text);
void close(int fd);
void debug(const char* text);       // the debugger output (OutputDebugStringA on Windows)
}
