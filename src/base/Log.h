// Process-wide trace log. A traced method opens a level with enter(), logs steps with info(),
// and closes it with leave() or, on a failure exit, error(). Each line goes to the log file and,
// in the same call, to the debugger output. While no file is open the log is silent: nothing is
// formatted or written and the nesting depth does not change.
// Any thread may trace: each call is written whole under one lock, and every thread keeps its own
// nesting depth, so the levels of a worker and of the main thread do not shift each other.
#pragma once

#include <cstdarg>

class Log {
public:
    // Deletes the file at path, creates it anew and makes it the log. Returns the descriptor,
    // -1 when the file could not be created (the log then stays closed).
    static int open(const char* path);
    static void close();
    static bool isOpen();

    // printf-style text, cut to 511 characters, written as it is (no prefix, no line end).
    static void write(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void enter(const char* className, const char* methodName);
    static void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void leave();
    static void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The calling thread's nesting depth (-1 outside every traced method).
    static int getDepth();

    // Where the debugger copy of each line goes; tests replace it to capture the lines. It is
    // called under the log's lock, one whole text at a time. Null restores the platform's
    // debugger output.
    using DebugOutput = void (*)(const char* text);
    static void useDebugOutput(DebugOutput output);

private:
    static void emit(const char* text);
    static void emitStep(const char* marker, const char* format, va_list args, bool closes);
    static void closeLevel(int depthBefore);
    static void rebuildIndent();
};
