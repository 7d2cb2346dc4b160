// Test helper: opens the trace log into a scratch file and collects every line it emits. The
// default file name carries the process id, so test programs that ctest runs side by side in one
// folder never share a log file.
#pragma once

#include "base/Log.h"

#include <cstdio>
#include <string>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

class LogCapture {
public:
    LogCapture() : LogCapture(defaultPath()) {}
    explicit LogCapture(std::string path) : file(std::move(path)) {
        text().clear();
        Log::useDebugOutput(collect);
        Log::open(file.c_str());
    }
    ~LogCapture() {
        Log::close();
        Log::useDebugOutput(nullptr);
        std::remove(file.c_str());
    }
    const std::string& lines() const { return text(); }
    const std::string& getPath() const { return file; }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    int count(const std::string& part) const {
        int n = 0;
        for (std::string::size_type at = text().find(part); at != std::string::npos;
             at = text().find(part, at + 1))
            ++n;
        return n;
    }

private:
    static std::string defaultPath() {
#ifdef _WIN32
        int id = _getpid();
#else
        int id = getpid();
#endif
        return "capture_log_" + std::to_string(id) + ".txt";
    }
    static std::string& text() {
        static std::string lines;
        return lines;
    }
    static void collect(const char* line) { text() += line; }
    std::string file;
};
