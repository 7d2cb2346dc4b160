// Pack archives: the bytes are the decoded archive (magic, entry count, entries), so the fuzzer
// works on the layout; they pass through the archive's substitution into a file, whose directory
// is read, and the members named "a", "b" and "mesh.obj" are read through, sought and read again.
#include "FuzzSupport.h"
#include "base/Coding.h"
#include "base/Pack.h"

#include <cstdlib>
#include <vector>

namespace {

void readMember(Pack::File& member) {
    const int size = member.size();
    if (size < 0) std::abort();
    std::vector<unsigned char> buffer(4096);
    int total = 0;
    for (int got; (got = member.read(buffer.data(), int(buffer.size()))) > 0;) total += got;
    if (total != size) std::abort();
    const int middle = member.seek(size / 2, 0);
    if (middle != size / 2 || member.read(buffer.data(), 1) != (size > 0 ? 1 : 0)) std::abort();
    if (member.seek(-1, 2) < 0 || member.seek(size + 10, 0) != size) std::abort();
    if (member.read(buffer.data(), 16) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    std::vector<uint8_t> stored(data, data + size);
    for (uint8_t& byte : stored) byte = Coding::encode(byte);
    const std::string path = fuzz::writeScratch("fuzz.pack", stored.data(), stored.size());
    {
        Pack pack(String(path.c_str()));
        if (pack.isValid()) {
            for (const char* name : {"a", "b", "mesh.obj"}) {
                Pack::File member(&pack, String(name));
                if (member.isOpen()) readMember(member);
                member.close();
            }
        }
    }
    // The directory cache is keyed by path and this path is reused for every input.
    Pack::freeDirectoryCache();
    return 0;
}
