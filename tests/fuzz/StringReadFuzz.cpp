// Serialised strings: the bytes as a file of length-prefixed records, read one after another
// until one fails; every record read must write back to exactly the bytes it came from.
#include "FuzzSupport.h"
#include "base/String.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    fuzz::MemoryFile memory(data, size);
    FileArray& file = memory.file();
    for (;;) {
        const int start = file.tell();
        String text;
        if (!text.read(file)) {
            if (text.getLength() != 0) std::abort();
            break;
        }
        const int used = file.tell() - start;
        if (used != 4 + text.getLength()) std::abort();
        std::vector<unsigned char> copy(size_t(used) + 1);
        FileArray out(copy.data(), used, false);
        if (!text.write(out) || out.tell() != used) std::abort();
        if (std::memcmp(copy.data(), data + start, size_t(used)) != 0) std::abort();
    }
    return 0;
}
