// WinSock itself follows the client's use count: started with the first socket, still usable
// while one is alive, cleaned up with the last.
#include "base/SocketClient.h"

#include <gtest/gtest.h>

#include <winsock2.h>

#include <memory>

namespace {

// Whether WinSock is started in this process: a socket call fails with WSANOTINITIALISED
// when it is not.
bool winsockStarted() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return WSAGetLastError() != WSANOTINITIALISED;
    closesocket(s);
    return true;
}

TEST(SocketLibraryTest, StartedOnceAndCleanedUpWithTheLastSocket) {
    ASSERT_FALSE(winsockStarted());
    auto first = std::make_unique<Network::Socket>();
    EXPECT_TRUE(winsockStarted());
    auto second = std::make_unique<Network::Socket>();
    first.reset();
    EXPECT_TRUE(winsockStarted());  // one cleanup only would have stopped it here
    second.reset();
    EXPECT_FALSE(winsockStarted());
}

}  // namespace
