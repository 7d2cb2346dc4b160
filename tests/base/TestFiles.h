// Test helpers for files on disk: write and read whole files, remove folders.
#pragma once

#include "base/String.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <direct.h>
inline void makeFolder(const std::string& path) { _mkdir(path.c_str()); }
// Removes empty folders only, so the files inside have to be deleted first; a failure goes
// unreported.
inline void removeFolder(const std::string& path) { _rmdir(path.c_str()); }
#else
#include <sys/stat.h>
#include <unistd.h>
inline void makeFolder(const std::string& path) { mkdir(path.c_str(), 0755); }
inline void removeFolder(const std::string& path) { rmdir(path.c_str()); }
#endif

// Binary mode keeps "\n" from turning into "\r\n" on Windows.
inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool fileExists(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

// A missing file reads as empty, so use fileExists to tell the two apart.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lowest byte first: 258 gives 02 01 00 00, and -1 gives four FF bytes.
inline std::string int32(int value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = char((unsigned(value) >> (8 * i)) & 0xff);
    return bytes;
}

// Cuts at the first zero byte.
inline String text(const std::string& s) { return String(s.c_str()); }
