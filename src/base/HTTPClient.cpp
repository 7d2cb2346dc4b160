// HTTP GET with "Connection: close": the reply is read until the server closes the connection
// or its Content-Length has arrived, and judged by HTTPReply.
#include "base/HTTPClient.h"

#include "base/FileArray.h"
#include "base/HTTPReply.h"
#include "base/Log.h"

#include <cstring>

namespace Network {

namespace {
// Sends one GET, collects the reply while a goal object watches for its end, and copies an
// accepted body into a memory file. The same HTTPReply parses during reception and gives the final
// verdict, so the header is parsed once. Failures are logged and answered with null.
class ReplyGoal : public SocketClient::Goal {
public:
    HTTPReply reply;
    bool isReached(const char* data, int length) override {
        // The search resumes near where it last stopped, so data must be the whole reply so far,
        // not just the newest piece. A non-200 status also counts as complete, ending reception
        // early.
        reply.examine(data, length);
        return reply.isComplete(length);
    }
};
}  // namespace

HTTPClient::HTTPClient(const char* host, int port, const Timeouts& timeouts)
    : SocketClient(host, port, timeouts), hostName(host ? host : "") {}

HTTPClient::~HTTPClient() = default;

FileArray* HTTPClient::getFile(const char* path) {
    Log::enter("Network::HTTPClient", "getFile");
    if (!connected) {
        Log::error("Could not connect.");
        return nullptr;
    }
    String line;
    bool sent = sendLine(String::format(line, "GET %s HTTP/1.1\r", path ? path : "/").c_str());
    // The first failed line stops all later ones.
    sent = sent && sendLine(String::format(line, "Host: %s\r", hostName.c_str()).c_str());
    sent = sent && sendLine("Connection: close\r");
    // The blank line ends the request header.
    sent = sent && sendLine("\r");
    if (!sent) {
        Log::info("The request could not be sent.");
        Log::leave();
        return nullptr;
    }

    ReplyGoal goal;
    int length = 0;
    End end = End::Failed;
    char* received = receiveAll(&length, &end, &goal);
    if (end == End::TooLarge) {
        Log::info("Reply larger than %i bytes.", limits.maxReplyBytes);
        delete[] received;
        Log::leave();
        return nullptr;
    }
    // Closure matters only without a Content-Length, when the body runs to the end of the received
    // bytes.
    HTTPReply::Verdict verdict = goal.reply.judge(received, length, end == End::Closed);
    if (!verdict.ok) {
        Log::info("%s", verdict.reason);
        delete[] received;
        Log::leave();
        return nullptr;
    }
    // FileArray frees its buffer with delete[], so it needs its own block, not a pointer into
    // received. With a header of 80 bytes and 100 received, 20 are copied.
    unsigned char* body = new unsigned char[verdict.bodyLength > 0 ? verdict.bodyLength : 1];
    if (verdict.bodyLength > 0) std::memcpy(body, received + verdict.bodyOffset, verdict.bodyLength);
    delete[] received;
    Log::leave();
    return new FileArray(body, verdict.bodyLength, true);
}

FileArray* HTTPClient::fetchFile(const char* host, int port, const char* path,
                                 const Timeouts& timeouts) {
    try {
        HTTPClient client(host, port, timeouts);
        // The client is destroyed on return, but the result owns its copy of the body.
        return client.getFile(path);
    } catch (const char* failure) {
        Log::enter("Network::HTTPClient", "HTTPClient");
        Log::error("%s", failure);
        return nullptr;
    }
}

}  // namespace Network
