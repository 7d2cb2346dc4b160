// Trace log: one file and one debugger output shared by the whole process, with the nesting kept
// per thread. A lock makes every trace call one unit, so the lines of several threads never mix
// inside a line (nor inside the two lines that open or close a level), and each thread's levels
// nest on their own: a worker's trace starts at the outermost level whatever the main thread is in.
#include "base/Log.h"

#include "base/LogOutput.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

const int kIndentMax = 32;
const int kLineSize = 512;      // Log::write and composed lines: at most 511 characters
const int kMessageSize = 1024;  // the caller's message of info and error: at most 1023

// Read without the lock only to keep a closed log silent and cheap; every use that writes
// reads it again under the lock.
std::atomic<int> g_fd{-1};
Log::DebugOutput g_debug = nullptr;  // guarded by the lock
thread_local int t_depth = -1;
thread_local char t_indent[kIndentMax + 1] = "";

// Recursive, so a debugger output that itself traces cannot lock the process up. Never
// destroyed: objects torn down at exit may still trace.
std::recursive_mutex& logLock() {
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

// vsnprintf variants differ on truncation (msvcrt's leaves the buffer unterminated);
// terminate in every case.
void formatInto(char* buffer, int size, const char* format, va_list args) {
    int n = std::vsnprintf(buffer, size, format, args);
    if (n < 0) buffer[0] = 0;
    buffer[size - 1] = 0;
}

void formatLine(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void formatLine(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    formatInto(buffer, kLineSize, format, args);
    va_end(args);
}

}  // namespace

int Log::open(const char* path) {
    std::lock_guard<std::recursive_mutex> guard(logLock());
    g_fd = LogOutput::create(path);
    return g_fd;
}

void Log::close() {
    std::lock_guard<std::recursive_mutex> guard(logLock());
    if (g_fd != -1) {
        LogOutput::close(g_fd);
        g_fd = -1;
    }
}

bool Log::isOpen() { return g_fd != -1; }

int Log::getDepth() { return t_depth; }

void Log::useDebugOutput(DebugOutput output) {
    std::lock_guard<std::recursive_mutex> guard(logLock());
    g_debug = output;
}

// Called with the lock held and the log open.
void Log::emit(const char* text) {
    LogOutput::write(g_fd, text);
    if (g_debug)
        g_debug(text);
    else
        LogOutput::debug(text);
}

void Log::rebuildIndent() {
    int n = 2 * t_depth;
    if (n > kIndentMax) n = kIndentMax;
    if (n < 0) n = 0;
    std::memset(t_indent, ' ', n);
    t_indent[n] = 0;
}

void Log::write(const char* format, ...) {
    if (g_fd == -1) return;
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    formatInto(line, kLineSize, format, args);
    va_end(args);
    std::lock_guard<std::recursive_mutex> guard(logLock());
    if (g_fd != -1) emit(line);
}

void Log::enter(const char* className, const char* methodName) {
    if (g_fd == -1) return;
    std::lock_guard<std::recursive_mutex> guard(logLock());
    if (g_fd == -1) return;
    ++t_depth;
    rebuildIndent();
    char line[kLineSize];
    formatLine(line, "%s------\n", t_indent);
    emit(line);
    formatLine(line, "%s|%s::%s()\n", t_indent, className, methodName);
    emit(line);
}

void Log::info(const char* format, ...) {
    if (g_fd == -1) return;
    va_list args;
    va_start(args, format);
    emitStep("|-> ", format, args, false);
    va_end(args);
}

// The outermost level (depth 0 or less before the decrement) ends with two empty lines, which
// separates successive top-level traces in the file. Called with the lock held and the log open.
void Log::closeLevel(int depthBefore) {
    char line[kLineSize];
    if (depthBefore <= 0)
        formatLine(line, "%s------\n\n\n", t_indent);
    else
        formatLine(line, "%s------\n", t_indent);
    emit(line);
    --t_depth;
    rebuildIndent();
}

void Log::leave() {
    if (g_fd == -1) return;
    std::lock_guard<std::recursive_mutex> guard(logLock());
    if (g_fd == -1) return;
    char line[kLineSize];
    formatLine(line, "%s|done.\n", t_indent);
    emit(line);
    closeLevel(t_depth);
}

void Log::error(const char* format, ...) {
    if (g_fd == -1) return;
    va_list args;
    va_start(args, format);
    emitStep("|->Error: ", format, args, true);
    va_end(args);
}

// One step line: the caller's message is formatted first and then placed unchanged behind the
// indent and the marker, so a "%" inside the message is never formatted twice. An error step
// also closes the level, under the same lock.
void Log::emitStep(const char* marker, const char* format, va_list args, bool closes) {
    char message[kMessageSize];
    formatInto(message, kMessageSize, format, args);
    std::lock_guard<std::recursive_mutex> guard(logLock());
    if (g_fd == -1) return;
    char line[kLineSize];
    formatLine(line, "%s%s%s\n", t_indent, marker, message);
    emit(line);
    if (closes) closeLevel(t_depth);
}
