// Shared pieces of the fuzz targets: a scratch folder of this process for the parsers that read
// a file by its path, and the trace log kept open there, so that every trace line a damaged
// input causes is formatted as in the program.
#pragma once

#include "base/FileArray.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A folder of its own for this process (under /dev/shm when there is one), removed at exit.
const std::string& scratchFolder();

// Writes the bytes as a file of the scratch folder and returns its path.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);

// Removes everything inside the folder, the folder itself stays.
void emptyFolder(const std::string& path);

// Opens the trace log in the scratch folder on the first call and starts it anew every few
// hundred calls, so a long run keeps it small. Call once per input.
void traceInput();

// A memory file over a copy of the bytes, so a parser that writes cannot touch the input.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size);
    FileArray& file() { return array; }

private:
    std::vector<uint8_t> bytes;
    FileArray array;
};

}  // namespace fuzz
