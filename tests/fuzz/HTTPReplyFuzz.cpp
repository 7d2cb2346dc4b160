// HTTP replies: the bytes arrive in three parts (their sizes from the first two bytes), each
// time as an exactly sized copy of everything received so far, as the client's buffer grows;
// then the verdict for an open and a closed connection. A body must lie inside the reply.
#include "FuzzSupport.h"
#include "base/HTTPReply.h"

#include <cstdlib>
#include <vector>

namespace {

void checkVerdict(const Network::HTTPReply::Verdict& verdict, int length) {
    if (!verdict.ok) return;
    if (verdict.bodyOffset < 0 || verdict.bodyLength < 0 ||
        verdict.bodyOffset > length - verdict.bodyLength)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::traceInput();
    if (size < 2) return 0;
    const int length = int(size - 2);
    const uint8_t* reply = data + 2;
    const int cuts[3] = {length * data[0] / 255, length * data[1] / 255, length};
    Network::HTTPReply state;
    int received = 0;
    for (int cut : cuts) {
        if (cut < received) continue;
        received = cut;
        std::vector<char> buffer(reply, reply + received);
        state.examine(buffer.data(), received);
        state.isComplete(received);
    }
    std::vector<char> whole(reply, reply + length);
    Network::HTTPReply open = state, closed = state;
    checkVerdict(open.judge(whole.data(), length, false), length);
    checkVerdict(closed.judge(whole.data(), length, true), length);
    return 0;
}
