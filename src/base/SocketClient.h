// A connected TCP client: connects at construction within a bounded time, sends lines and
// receives a whole reply with bounded waits and a size cap.
#pragma once

#include "base/Socket.h"

namespace Network {

// The bounds of one exchange, so that a silent server can never freeze the caller.
struct Timeouts {
    int connectMs = 4000;
    int sendMs = 4000;
    int receiveMs = 4000;    // the longest wait for the next bytes
    int exchangeMs = 10000;  // the whole reception
    int maxReplyBytes = 1 << 20;
};

class SocketClient : public Socket {
public:
    SocketClient(const char* host, int port, const Timeouts& timeouts = Timeouts());

    bool isConnected() const { return connected != 0; }

    // Sends the line followed by a line feed; false when not all of it went out.
    bool sendLine(const char* line);

    // Tells the reception when the reply holds all that is needed.
    class Goal {
    public:
        virtual ~Goal() = default;
        virtual bool isReached(const char* data, int length) = 0;
    };
    enum class End { Closed, GoalReached, TimedOut, Failed, TooLarge };

    // Receives until the server closes the connection, the goal is reached, a wait or the whole
    // exchange times out, the connection fails or the cap is passed. Returns the bytes (new[],
    // owned by the caller) and their count; null and 0 when nothing arrived.
    char* receiveAll(int* length, End* end = nullptr, Goal* goal = nullptr);

protected:
    int32_t connected = 0;
    Timeouts limits;
};

}  // namespace Network
