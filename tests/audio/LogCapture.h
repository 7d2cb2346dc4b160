// Test helper: opens the trace log into a scratch file and collects every line it emits.
#pragma once

#include "base/Log.h"

#include <cstdio>
#include <string>

// Collects log lines through a plain function pointer, which carries no object, so the text is
// static and shared: use one capture at a time. The hook is set before the log opens and removed
// after it closes, to catch lines from both.
class LogCapture {
public:
    explicit LogCapture(const char* path = "capture_log.txt") : file(path) {
        text().clear();
        Log::setDebugOutput(collect);
        Log::open(file);
    }
    ~LogCapture() {
        Log::close();
        Log::setDebugOutput(nullptr);
        std::remove(file);
    }
    const std::string& lines() const { return text(); }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    int count(const std::string& part) const {
        int n = 0;
        // Advancing by one counts overlapping matches: "aa" occurs twice in "aaa".
        for (std::string::size_type at = text().find(part); at != std::string::npos;
             at = text().find(part, at + 1))
            ++n;
        return n;
    }

private:
    static std::string& text() {
        static std::string lines;
        return lines;
    }
    static void collect(const char* line) { text() += line; }
    const char* file;
};
