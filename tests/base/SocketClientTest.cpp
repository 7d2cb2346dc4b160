// The TCP client against a local server: whole replies across pauses, bounded waits on a
// silent server, refused connections, and the use count of the sockets library.
#include "base/SocketClient.h"

#include "base/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Network::SocketClient;

// Limits for the tests that must run into a bound. The wait for one receive is shorter than the
// whole exchange, so a mute server is given up after about 300 ms, while one that keeps sending
// small pieces passes each wait and meets the 600 ms total instead.
Network::Timeouts shortTimeouts() {
    Network::Timeouts t;
    t.connectMs = 1000;
    t.sendMs = 1000;
    t.receiveMs = 300;
    t.exchangeMs = 600;
    return t;
}

// A request that the test server reads to its end: "GET" and an empty line.
void sendRequest(SocketClient& client) {
    EXPECT_TRUE(client.sendLine("GET\r"));
    EXPECT_TRUE(client.sendLine("\r"));
}

// Takes over the new[] buffer that the client hands out, copies it by length so that zero bytes
// survive, and frees it. A null reply becomes an empty text, so tests that must tell null from
// empty call the client directly.
std::string receiveAll(SocketClient& client, SocketClient::End* end) {
    int length = -1;
    char* bytes = client.receiveAll(&length, end);
    std::string text = bytes ? std::string(bytes, (size_t)length) : std::string();
    delete[] bytes;
    return text;
}

TEST(SocketClientTest, LinesGoOutAndAReplyInPiecesComesBackWhole) {
    TestServer server({{"first part ", 150}, {"second part", 0}});
    SocketClient client("127.0.0.1", server.getPort());
    ASSERT_TRUE(client.isConnected());
    EXPECT_TRUE(client.sendLine("hello\r"));
    EXPECT_TRUE(client.sendLine("\r"));
    // Preset to an outcome the test does not expect, so that a reception that never sets it fails
    // the check below.
    SocketClient::End end = SocketClient::End::Failed;
    EXPECT_EQ(receiveAll(client, &end), "first part second part");
    EXPECT_EQ(end, SocketClient::End::Closed);
    // sendLine adds the "\n" itself. The request is asked for last because getRequest stops the
    // server, which would skip pieces not yet sent.
    EXPECT_EQ(server.getRequest(), "hello\r\n\r\n");
}

TEST(SocketClientTest, ASilentServerEndsTheReceptionWithinItsBound) {
    TestServer server({}, TestServer::After::Hold);
    SocketClient client("127.0.0.1", server.getPort(), shortTimeouts());
    ASSERT_TRUE(client.isConnected());
    sendRequest(client);
    const auto begin = std::chrono::steady_clock::now();
    SocketClient::End end = SocketClient::End::Closed;
    int length = -1;
    EXPECT_EQ(client.receiveAll(&length, &end), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(end, SocketClient::End::TimedOut);
    // Far below "for ever": the bounds above are 300 ms per wait and 600 ms in all. The guard is
    // generous so that a loaded machine does not fail it.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
}

TEST(SocketClientTest, ATricklingServerIsCutOffByTheExchangeBound) {
    // Twenty bytes with 100 ms after each take about 2 s. Each pause stays below the 300 ms wait,
    // so the 600 ms total has to end it, after roughly six bytes.
    std::vector<TestServer::Piece> trickle(20, TestServer::Piece{"x", 100});
    TestServer server(trickle);
    SocketClient client("127.0.0.1", server.getPort(), shortTimeouts());
    ASSERT_TRUE(client.isConnected());
    sendRequest(client);
    SocketClient::End end = SocketClient::End::Closed;
    const std::string got = receiveAll(client, &end);
    EXPECT_EQ(end, SocketClient::End::TimedOut);
    EXPECT_LT(got.size(), 20u);
}

TEST(SocketClientTest, RepliesBeyondTheCapAreCutOff) {
    Network::Timeouts limits = shortTimeouts();
    limits.maxReplyBytes = 4096;
    // Sent in one piece without a pause, so the 4096-byte cap is met long before a time bound.
    TestServer server({{std::string(20000, 'y'), 0}});
    SocketClient client("127.0.0.1", server.getPort(), limits);
    ASSERT_TRUE(client.isConnected());
    sendRequest(client);
    SocketClient::End end = SocketClient::End::Closed;
    receiveAll(client, &end);
    EXPECT_EQ(end, SocketClient::End::TooLarge);
}

TEST(SocketClientTest, RefusedOrUnresolvedConnectionsLeaveTheClientUnconnected) {
    SocketClient refused("127.0.0.1", TestServer::unusedPort(), shortTimeouts());
    EXPECT_FALSE(refused.isConnected());
    EXPECT_FALSE(refused.sendLine("GET / HTTP/1.1\r"));
    // Preset to -1 to show that the length is set to 0 even without a connection.
    int length = -1;
    EXPECT_EQ(refused.receiveAll(&length), nullptr);
    EXPECT_EQ(length, 0);

    // The .invalid domain is reserved and never resolves, so this fails at the name lookup, before
    // there is an address to connect to.
    SocketClient unresolved("no such host.invalid", 80, shortTimeouts());
    EXPECT_FALSE(unresolved.isConnected());
}

TEST(SocketClientTest, TwoClientsShareOneUseOfTheSocketsLibrary) {
    // The counts below are absolute, so a client left over from an earlier test would spoil them.
    // A client counts as a user even though its connection is refused.
    ASSERT_EQ(Network::Socket::getLibraryUsers(), 0);
    auto first = std::make_unique<SocketClient>("127.0.0.1", TestServer::unusedPort());
    auto second = std::make_unique<SocketClient>("127.0.0.1", TestServer::unusedPort());
    EXPECT_EQ(Network::Socket::getLibraryUsers(), 2);
    first.reset();
    EXPECT_EQ(Network::Socket::getLibraryUsers(), 1);
    second.reset();
    EXPECT_EQ(Network::Socket::getLibraryUsers(), 0);
}

}  // namespace
