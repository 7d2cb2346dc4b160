// Trace log: one static state (descriptor, depth, indent) shared by the whole process.
#include "base/Log.h"

#include "base/LogOutput.h"

#include <cstdio>
#include <cstring>

namespace {

const int kIndentMax = 32;
const int kLineSize = 512;      // Log::write and composed lines: at most 511 characters
const int kMessageSize = 1024;  // the caller's message of info and error: at most 1023

int g_fd = -1;
int g_depth = -1;
char g_indent[kIndentMax + 1] = "";
Log::DebugOutput g_debug = nullptr;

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
    g_fd = LogOutput::create(path);
    return g_fd;
}

void Log::close() {
    if (g_fd != -1) {
        LogOutput::close(g_fd);
        g_fd = -1;
    }
}

bool Log::isOpen() { return g_fd != -1; }

int Log::getDepth() { return g_depth; }

void Log::useDebugOutput(DebugOutput output) { g_debug = output; }

void Log::emit(const char* text) {
    LogOutput::write(g_fd, text);
    if (g_debug)
        g_debug(text);
    else
        LogOutput::debug(text);
}

void Log::rebuildIndent() {
    int n = 2 * g_depth;
    if (n > kIndentMax) n = kIndentMax;
    if (n < 0) n = 0;
    std::memset(g_indent, ' ', n);
    g_indent[n] = 0;
}

void Log::write(const char* format, ...) {
    if (g_fd == -1) return;
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    formatInto(line, kLineSize, format, args);
    va_end(args);
    emit(line);
}

void Log::enter(const char* className, const char* methodName) {
    if (g_fd == -1) return;
    ++g_depth;
    rebuildIndent();
    char line[kLineSize];
    formatLine(line, "%s------\n", g_indent);
    emit(line);
    formatLine(line, "%s|%s::%s()\n", g_indent, className, methodName);
    emit(line);
}

void Log::info(const char* format, ...) {
    if (g_fd == -1) return;
    va_list args;
    va_start(args, format);
    emitStep("|-> ", format, args);
    va_end(args);
}

// The outermost level (depth 0 or less before the decrement) ends with two empty lines, which
// separates successive top-level traces in the file.
void Log::closeLevel(int depthBefore) {
    char line[kLineSize];
    if (depthBefore <= 0)
        formatLine(line, "%s------\n\n\n", g_indent);
    else
        formatLine(line, "%s------\n", g_indent);
    emit(line);
    --g_depth;
    rebuildIndent();
}

void Log::leave() {
    if (g_fd == -1) return;
    char line[kLineSize];
    formatLine(line, "%s|done.\n", g_indent);
    emit(line);
    closeLevel(g_depth);
}

void Log::error(const char* format, ...) {
    if (g_fd == -1) return;
    va_list args;
    va_start(args, format);
    emitStep("|->Error: ", format, args);
    va_end(args);
    closeLevel(g_depth);
}

// One step line: the caller's message is formatted first and then placed unchanged behind the
// indent and the marker, so a "%" inside the message is never formatted twice.
void Log::emitStep(const char* marker, const char* format, va_list args) {
    char message[kMessageSize];
    formatInto(message, kMessageSize, format, args);
    char line[kLineSize];
    formatLine(line, "%s%s%s\n", g_indent, marker, message);
    emit(line);
}
