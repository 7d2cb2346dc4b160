// A TCP socket of the network classes. The first socket starts the sockets library and the last
// one cleans it up. Construction fails by throwing a plain character string ("Could not start
// WSA", "INVALID_SOCKET"); HTTPClient::fetchFile shows how a caller survives it.
#pragma once

#include "base/SocketPlatform.h"

namespace Network {

class Socket {
public:
    Socket();
    virtual ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // The number of live sockets that hold the sockets library.
    static int getLibraryUsers();

protected:
    SocketPlatform::Handle handle = SocketPlatform::invalid;
    unsigned char peerAddress[16] = {};
};

}  // namespace Network
