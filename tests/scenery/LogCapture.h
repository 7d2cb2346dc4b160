// Captures the trace log's lines during a test (the log writes only while a file is open).
#pragma once

#include "base/Log.h"

#include <cstdio>
#include <string>

class LogCapture {
public:
    LogCapture() {
        text().clear();
        Log::open(path);
        Log::setDebugOutput(&LogCapture::append);
    }
    ~LogCapture() {
        Log::close();
        Log::setDebugOutput(nullptr);
        std::remove(path);
    }
    bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }
    const std::string& lines() const { return text(); }

private:
    static constexpr const char* path = "scenery_test_log.txt";
    static std::string& text() {
        static std::string captured;
        return captured;
    }
    static void append(const char* line) { text() += line; }
};
