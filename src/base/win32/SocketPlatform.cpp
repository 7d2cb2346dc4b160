// WinSock 2: a non-blocking connect waited on with select, then blocking sends and receives
// with SO_SNDTIMEO and SO_RCVTIMEO, each receive preceded by a bounded select.
#include "base/SocketPlatform.h"

#include <winsock2.h>
#include <windows.h>
#include <mmsystem.h>

#include <cstring>

namespace {
// Runs a TCP client connection over IPv4. startLibrary comes first, then create, resolve, connect,
// any sends and receives, close, and stopLibrary at the end. resolve packs host and port into 16
// bytes that connect reads back as a sockaddr_in. The socket is non-blocking only while
// connecting.
SOCKET sock(SocketPlatform::Handle handle) { return (SOCKET)handle; }

// Splits milliseconds into the two parts that select wants: 2500 gives 2 s and 500 * 1000 = 500000
// microseconds.
timeval interval(int ms) {
    timeval t;
    t.tv_sec = ms / 1000;
    t.tv_usec = (ms % 1000) * 1000;
    return t;
}
}  // namespace

bool SocketPlatform::startLibrary() {
    WSADATA data;
    // Each successful start has to be matched by one WSACleanup.
    return WSAStartup(MAKEWORD(2, 0), &data) == 0;
}

void SocketPlatform::stopLibrary() { WSACleanup(); }

SocketPlatform::Handle SocketPlatform::create() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    return s == INVALID_SOCKET ? invalid : (Handle)s;
}

void SocketPlatform::close(Handle handle) {
    if (handle != invalid) closesocket(sock(handle));
}

bool SocketPlatform::resolve(const char* host, int port, unsigned char address[16]) {
    hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0])
        return false;
    sockaddr_in peer;
    std::memset(&peer, 0, sizeof peer);
    peer.sin_family = AF_INET;
    peer.sin_port = htons((u_short)port);
    // Copied out because the host entry belongs to WinSock and a later lookup on this thread may
    // overwrite it.
    std::memcpy(&peer.sin_addr, entry->h_addr_list[0], sizeof peer.sin_addr);
    std::memcpy(address, &peer, sizeof peer);
    return true;
}

bool SocketPlatform::connect(Handle handle, const unsigned char address[16], int timeoutMs,
                             int sendTimeoutMs, int receiveTimeoutMs) {
    SOCKET s = sock(handle);
    u_long nonBlocking = 1;
    // A blocking connect would wait for the system's own limit instead of timeoutMs.
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) return false;
    bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(address), sizeof(sockaddr_in)) == 0;
    // WSAEWOULDBLOCK is the normal answer here and means that the attempt is under way; any other
    // error leaves ok false.
    if (!ok && WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval wait = interval(timeoutMs);
        // A refused connection shows in the exception set; a silent one lets the wait end.
        if (select(0, nullptr, &writable, &failed, &wait) == 1 && FD_ISSET(s, &writable)) {
            // Being writable is not enough: the connection counts only if the socket's pending
            // error is 0 too.
            int error = 0;
            int size = sizeof error;
            ok = getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 &&
                 error == 0;
        }
    }
    u_long blocking = 0;
    // Restored before ok is checked, so a failed attempt also leaves a blocking socket. The
    // timeouts set below apply to blocking calls.
    if (ioctlsocket(s, FIONBIO, &blocking) != 0) return false;
    // The handle stays open on failure; closing it is up to the caller.
    if (!ok) return false;
    DWORD sendTimeout = (DWORD)sendTimeoutMs;
    DWORD receiveTimeout = (DWORD)receiveTimeoutMs;
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendTimeout),
               sizeof sendTimeout);
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receiveTimeout),
               sizeof receiveTimeout);
    return true;
}

// One call may take only part of the data: if 600 of 1000 bytes go out, the next round sends the
// other 400. After false, some of the data may already have left.
bool SocketPlatform::send(Handle handle, const char* data, int count) {
    while (count > 0) {
        const int n = ::send(sock(handle), data, count, 0);
        if (n <= 0) return false;
        data += n;
        count -= n;
    }
    return true;
}

// Returns as soon as something has arrived, so the result can be less than count and callers must
// loop for a full record. count has to be above 0, since a result of 0 from recv is read as the
// peer closing.
int SocketPlatform::receive(Handle handle, char* buffer, int count, int timeoutMs) {
    SOCKET s = sock(handle);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval wait = interval(timeoutMs);
    // WinSock ignores the first argument; it exists for compatibility with Berkeley sockets.
    const int ready = select(0, &readable, nullptr, nullptr, &wait);
    if (ready == 0) return TimedOut;
    if (ready < 0) return Failed;
    const int n = recv(s, buffer, count, 0);
    if (n == 0) return Closed;
    if (n < 0) return WSAGetLastError() == WSAETIMEDOUT ? TimedOut : Failed;
    return n;
}

uint32_t SocketPlatform::milliseconds() { return timeGetTime(); }
