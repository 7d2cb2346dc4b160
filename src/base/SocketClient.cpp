// TCP client over the platform's sockets.
#include "base/SocketClient.h"

#include <cstring>

namespace Network {

// The base class has already created the socket and may have thrown. A failed lookup or connection
// does not throw; it leaves connected at 0, so callers must ask isConnected().
SocketClient::SocketClient(const char* host, int port, const Timeouts& timeouts)
    : limits(timeouts) {
    if (!host || !SocketPlatform::resolve(host, port, peerAddress)) return;
    if (SocketPlatform::connect(handle, peerAddress, limits.connectMs, limits.sendMs,
                                limits.receiveMs))
        connected = 1;
}

bool SocketClient::sendLine(const char* line) {
    if (!connected || !line) return false;
    const int n = (int)std::strlen(line);
    // Line and line feed go out in one send; the terminating zero is not sent.
    char* text = new char[n + 1];
    std::memcpy(text, line, n);
    text[n] = '\n';
    const bool sent = SocketPlatform::send(handle, text, n + 1);
    delete[] text;
    return sent;
}

char* SocketClient::receiveAll(int* length, End* end, Goal* goal) {
    const int kPiece = 1024;
    char* buffer = nullptr;
    int total = 0;
    int capacity = 0;
    End how = End::Failed;
    const uint32_t begin = SocketPlatform::milliseconds();
    while (connected) {
        // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32
        // ms.
        const uint32_t spent = SocketPlatform::milliseconds() - begin;
        if (spent >= (uint32_t)limits.exchangeMs) {
            how = End::TimedOut;
            break;
        }
        // With the default limits and 7500 ms spent, the wait is 2500 ms instead of 4000.
        int wait = limits.exchangeMs - (int)spent;
        if (wait > limits.receiveMs) wait = limits.receiveMs;
        // Keeps a whole piece free behind the data: at total 3073 the 4096 bytes no longer suffice
        // and become 8192.
        if (total + kPiece > capacity) {
            const int grown = capacity ? capacity * 2 : 4 * kPiece;
            char* bigger = new char[grown];
            if (total) std::memcpy(bigger, buffer, total);
            delete[] buffer;
            buffer = bigger;
            capacity = grown;
        }
        const int n = SocketPlatform::receive(handle, buffer + total, kPiece, wait);
        if (n == SocketPlatform::Closed) {
            how = End::Closed;
            break;
        }
        if (n == SocketPlatform::TimedOut) {
            how = End::TimedOut;
            break;
        }
        if (n < 0) {
            how = End::Failed;
            break;
        }
        total += n;
        // The goal sees everything received so far, so a marker split between two pieces is still
        // found. It is asked before the cap, so a reply that meets both ends as GoalReached.
        if (goal && goal->isReached(buffer, total)) {
            how = End::GoalReached;
            break;
        }
        if (total > limits.maxReplyBytes) {
            how = End::TooLarge;
            break;
        }
    }
    if (end) *end = how;
    // Bytes received before a timeout or failure are still returned, without a terminating zero;
    // only end tells whether the reply is complete.
    if (total == 0) {
        delete[] buffer;
        buffer = nullptr;
    }
    *length = total;
    return buffer;
}

}  // namespace Network
