// HTTP/1.1 client for one GET: the body of a complete 200 reply as an in-memory file.
#pragma once

#include "base/SocketClient.h"
#include "base/String.h"

class FileArray;

namespace Network {

class HTTPClient : public SocketClient {
public:
    HTTPClient(const char* host, int port, const Timeouts& timeouts = Timeouts());
    ~HTTPClient() override;

    // The body, or null when not connected or the reply is not a complete 200 reply. The
    // FileArray owns its bytes; the caller closes and deletes it.
    FileArray* getFile(const char* path);

    // Builds a client, fetches the path and destroys the client. A failed construction (the
    // sockets library does not start, no socket) is traced and answered with null like any
    // failed request.
    static FileArray* fetchFile(const char* host, int port, const char* path,
                                const Timeouts& timeouts = Timeouts());

private:
    String hostName;
};

}  // namespace Network
