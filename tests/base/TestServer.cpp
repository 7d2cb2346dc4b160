// Test server on the platform's sockets (WinSock under Wine, POSIX natively); the few calls
// that differ are wrapped at the top.
#include "base/TestServer.h"

#include <chrono>
#include <cstring>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using SocketLength = int;
const int kSendFlags = 0;
namespace {
void closeSocket(intptr_t s) { closesocket((SOCKET)s); }
// Each server holds the sockets library for its own lifetime only, so that tests of the
// library's start and clean-up see no user left behind.
void startSockets() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
}
void stopSockets() { WSACleanup(); }
}  // namespace
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
using SocketLength = socklen_t;
const int kSendFlags = MSG_NOSIGNAL;  // a client that gave up must not end the test run
namespace {
void closeSocket(intptr_t s) { ::close((int)s); }
void startSockets() {}
void stopSockets() {}
}  // namespace
#endif

namespace {

// Waits up to 50 ms for the socket to become readable.
bool readable(intptr_t s) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait = {0, 50 * 1000};
    return select((int)s + 1, &set, nullptr, nullptr, &wait) > 0;
}

intptr_t listenOnLoopback(int* port) {
    intptr_t s = (intptr_t)socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(s, 4);
    SocketLength size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    *port = ntohs(address.sin_port);
    return s;
}

}  // namespace

TestServer::TestServer(std::vector<Piece> script, After whenDone)
    : pieces(std::move(script)), after(whenDone) {
    startSockets();
    listener = listenOnLoopback(&port);
    worker = std::thread([this] { serve(); });
}

TestServer::~TestServer() {
    stopping = true;
    if (worker.joinable()) worker.join();
    closeSocket(listener);
    stopSockets();
}

std::string TestServer::getRequest() {
    stopping = true;
    if (worker.joinable()) worker.join();
    return request;
}

void TestServer::serve() {
    while (!stopping && !readable(listener)) {}
    if (stopping) return;
    intptr_t client = (intptr_t)accept(listener, nullptr, nullptr);
    char buffer[1024];
    while (!stopping && request.find("\r\n\r\n") == std::string::npos) {
        if (!readable(client)) continue;
        const int n = (int)recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, (size_t)n);
    }
    for (const Piece& piece : pieces) {
        if (stopping) break;
        send(client, piece.bytes.data(), (int)piece.bytes.size(), kSendFlags);
        std::this_thread::sleep_for(std::chrono::milliseconds(piece.pauseMs));
    }
    if (after == After::Reset) {
        // A zero linger time makes the close send a reset instead of the orderly end.
        linger abort = {};
        abort.l_onoff = 1;
        abort.l_linger = 0;
        setsockopt(client, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                   sizeof abort);
    }
    if (after == After::Hold) {
        // Silent until the client gives up (it closes) or the test ends.
        while (!stopping) {
            if (readable(client) && recv(client, buffer, sizeof buffer, 0) <= 0) break;
        }
    }
    closeSocket(client);
}

int TestServer::unusedPort() {
    startSockets();
    int port = 0;
    intptr_t s = listenOnLoopback(&port);
    closeSocket(s);
    stopSockets();
    return port;
}
