// Native stand-in for the sockets: POSIX sockets with the same bounded waits, so the network
// classes can be tested against a local server without Windows.
#include "base/SocketPlatform.h"
#include "base/native/SocketStandIn.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {
bool g_failStart = false;
bool g_failCreate = false;

// Handles are the descriptors themselves, only widened to the platform type.
int fd(SocketPlatform::Handle handle) { return (int)handle; }

bool waitFor(int socket, short events, int timeoutMs, short* revents) {
    pollfd entry = {socket, events, 0};
    int ready;
    // A signal interrupts poll with EINTR; the wait then starts again instead of counting as a
    // timeout.
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    *revents = entry.revents;
    // An error or hang-up also makes the socket ready, so the caller has to learn the outcome from
    // its next call.
    return ready > 0;
}

void setTimeout(int socket, int option, int ms) {
    timeval t;
    // 2500 ms is split into 2 s and 500000 us. Zero means no time limit to the system.
    t.tv_sec = ms / 1000;
    t.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(socket, SOL_SOCKET, option, &t, sizeof t);
}
}  // namespace

void SocketStandIn::failLibraryStart(bool fail) { g_failStart = fail; }
void SocketStandIn::failSocketCreation(bool fail) { g_failCreate = fail; }

bool SocketPlatform::startLibrary() { return !g_failStart; }
void SocketPlatform::stopLibrary() {}

SocketPlatform::Handle SocketPlatform::create() {
    if (g_failCreate) return invalid;
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    return s < 0 ? invalid : (Handle)s;
}

void SocketPlatform::close(Handle handle) {
    if (handle != invalid) ::close(fd(handle));
}

bool SocketPlatform::resolve(const char* host, int port, unsigned char address[16]) {
    hostent* entry = ::gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0])
        return false;
    sockaddr_in peer;
    std::memset(&peer, 0, sizeof peer);
    peer.sin_family = AF_INET;
    peer.sin_port = htons((uint16_t)port);
    std::memcpy(&peer.sin_addr, entry->h_addr_list[0], sizeof peer.sin_addr);
    // The 16 bytes are a complete sockaddr_in with the port in network order, which connect passes
    // on unchanged.
    std::memcpy(address, &peer, sizeof peer);
    return true;
}

bool SocketPlatform::connect(Handle handle, const unsigned char address[16], int timeoutMs,
                             int sendTimeoutMs, int receiveTimeoutMs) {
    const int s = fd(handle);
    const int flags = ::fcntl(s, F_GETFL, 0);
    // A blocking connect could wait far longer than timeoutMs, so the socket is non-blocking until
    // the attempt ends.
    if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(address), sizeof(sockaddr_in)) == 0;
    if (!ok && errno == EINPROGRESS) {
        short revents = 0;
        if (waitFor(s, POLLOUT, timeoutMs, &revents)) {
            int error = 0;
            socklen_t size = sizeof error;
            // The socket turns writable after a refused connection as well; only SO_ERROR tells
            // success from failure.
            ok = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    // The old flags are restored first, even when the attempt failed. The timeouts set below work
    // on a blocking socket.
    if (::fcntl(s, F_SETFL, flags) < 0 || !ok) return false;
    setTimeout(s, SO_SNDTIMEO, sendTimeoutMs);
    setTimeout(s, SO_RCVTIMEO, receiveTimeoutMs);
    return true;
}

bool SocketPlatform::send(Handle handle, const char* data, int count) {
    while (count > 0) {
        // The system may take only part: of 1000 bytes it may accept 600, and the loop sends the
        // other 400. MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n = ::send(fd(handle), data, (size_t)count, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        count -= (int)n;
    }
    return true;
}

int SocketPlatform::receive(Handle handle, char* buffer, int count, int timeoutMs) {
    short revents = 0;
    if (!waitFor(fd(handle), POLLIN, timeoutMs, &revents)) return TimedOut;
    const ssize_t n = ::recv(fd(handle), buffer, (size_t)count, 0);
    // Zero bytes mean that the peer has closed its side in an orderly way.
    if (n == 0) return Closed;
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? TimedOut : Failed;
    return (int)n;
}

uint32_t SocketPlatform::milliseconds() {
    // The count wraps after about 49.7 days, so compare times by unsigned difference.
    return (uint32_t)std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
