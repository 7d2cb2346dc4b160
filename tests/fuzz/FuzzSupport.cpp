#include "FuzzSupport.h"

#include "base/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

std::string makeScratch() {
    std::error_code error;
    const char* base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/veldana-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

std::vector<uint8_t> withSpareByte(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(size + 1, 0);
    if (size) std::copy(data, data + size, copy.begin());
    return copy;
}

void removeScratch() {
    std::error_code error;
    std::filesystem::remove_all(scratchFolder(), error);
}

}  // namespace

const std::string& scratchFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* folder = [] {
        auto* made = new std::string(makeScratch());
        std::atexit(removeScratch);
        return made;
    }();
    return *folder;
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path;
}

void emptyFolder(const std::string& path) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        std::filesystem::remove_all(entry.path(), error);
}

void traceInput() {
    static int calls = 0;
    if (calls++ % 512 == 0) {
        Log::close();
        Log::open((scratchFolder() + "/trace.log").c_str());
    }
}

// One spare byte past the input, so that even an empty input has a buffer and makes an open
// file (of size 0); the file never reads past its size.
MemoryFile::MemoryFile(const uint8_t* data, size_t size)
    : bytes(withSpareByte(data, size)), array(bytes.data(), int(size), false) {}

}  // namespace fuzz
