// Icon position records ("Icon %03i"): the bytes are one stored record. A record that decodes
// must be usable: a path within the shell's length, a finite pose and a size within its range,
// and its own encoding must decode to the same record.
#include "FuzzSupport.h"
#include "workspace/IconRecord.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using IconRecord = Workspace::IconRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    if (size > 4096) return 0;
    IconRecord record;
    if (!record.decode(data, int(size))) return 0;
    bool ok = record.path.getLength() > 0 && record.path.getLength() <= IconRecord::kMaxPathBytes &&
              IconRecord::pathLength(record.path) <= IconRecord::kMaxPathLength;
    ok = ok && record.size >= IconRecord::kMinSize && record.size <= IconRecord::kMaxSize;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) ok = ok && std::isfinite(record.pose.m[r][c]);
    if (!ok) std::abort();

    const std::vector<uint8_t> bytes = record.encode();
    IconRecord again;
    if (bytes.empty() || !again.decode(bytes.data(), int(bytes.size()))) std::abort();
    if (!(again.path == record.path) || again.showFilename != record.showFilename ||
        again.size != record.size)
        std::abort();
    return 0;
}
