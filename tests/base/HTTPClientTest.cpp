// HTTP GET against a local server: the request bytes, bodies of complete replies, replies in
// pieces, and every failure answered with null and its trace, without hanging.
#include "base/HTTPClient.h"

#include "base/FileArray.h"
#include "base/Log.h"
#include "base/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Network::HTTPClient;

std::string g_trace;
void captureTrace(const char* text) { g_trace += text; }

class HTTPClientTest : public ::testing::Test {
protected:
    const char* logPath = "http_client_test_log.txt";
    Network::Timeouts limits;
    void SetUp() override {
        g_trace.clear();
        Log::useDebugOutput(captureTrace);
        ASSERT_NE(Log::open(logPath), -1);
        limits.connectMs = 1000;
        limits.sendMs = 1000;
        limits.receiveMs = 300;
        limits.exchangeMs = 1500;
    }
    void TearDown() override {
        Log::close();
        Log::useDebugOutput(nullptr);
        std::remove(logPath);
    }
    // The body fetched from a server that sends the given pieces; "<null>" for no file.
    std::string fetch(TestServer& server, const char* path = "/Download/Version.dat") {
        HTTPClient client("127.0.0.1", server.getPort(), limits);
        FileArray* file = client.getFile(path);
        if (!file) return "<null>";
        std::string body((size_t)file->size(), '\0');
        if (!body.empty()) file->read(&body[0], file->size());
        file->close();
        delete file;
        return body;
    }
};

TEST_F(HTTPClientTest, SendsTheRequestLinesAndGivesTheBody) {
    TestServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n4.1", 0}});
    EXPECT_EQ(fetch(server), "4.1");
    EXPECT_EQ(server.getRequest(),
              "GET /Download/Version.dat HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_NE(g_trace.find("|Network::HTTPClient::getFile()\n"), std::string::npos);
    EXPECT_NE(g_trace.find("|done.\n"), std::string::npos);
}

TEST_F(HTTPClientTest, RepliesInPiecesWithPausesGiveTheWholeBody) {
    struct Case {
        std::vector<TestServer::Piece> pieces;
        const char* body;
    } cases[] = {
        // The header, a pause, then the body; the length tells when it is whole.
        {{{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n", 200}, {"1.22", 0}}, "1.22"},
        // The body split by a pause; without a length the close ends it.
        {{{"HTTP/1.1 200 OK\r\n\r\n1.", 200}, {"22", 0}}, "1.22"},
        // The header end itself split across the pieces.
        {{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r", 200}, {"\nok", 0}}, "ok"},
    };
    for (Case& c : cases) {
        TestServer server(c.pieces);
        EXPECT_EQ(fetch(server), c.body);
    }
}

TEST_F(HTTPClientTest, UnusableRepliesGiveNullAndCloseTheTraceLevel) {
    struct Case {
        std::vector<TestServer::Piece> pieces;
        TestServer::After after;
        const char* reason;
    } cases[] = {
        {{{"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nNot here.", 0}},
         TestServer::After::Close, "Reply status 404."},
        {{{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", 0}}, TestServer::After::Close,
         "The reply header does not end."},
        {{{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n4.1\r\n0\r\n\r\n", 0}},
         TestServer::After::Close, "Chunked reply not accepted."},
        {{{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n1.2", 0}}, TestServer::After::Close,
         "Reply cut short: 3 of 4 bytes."},
        {{{"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n1.2", 0}}, TestServer::After::Hold,
         "Reply cut short: 3 of 4 bytes."},
        {{}, TestServer::After::Close, "No reply."},
    };
    for (Case& c : cases) {
        g_trace.clear();
        TestServer server(c.pieces, c.after);
        EXPECT_EQ(fetch(server), "<null>") << c.reason;
        EXPECT_NE(g_trace.find(std::string("|-> ") + c.reason + "\n"), std::string::npos)
            << g_trace;
        EXPECT_NE(g_trace.find("|done.\n"), std::string::npos) << c.reason;
    }
}

TEST_F(HTTPClientTest, ARefusedConnectionLogsCouldNotConnect) {
    HTTPClient client("127.0.0.1", TestServer::unusedPort(), limits);
    EXPECT_EQ(client.getFile("/Download/Version.dat"), nullptr);
    EXPECT_NE(g_trace.find("|->Error: Could not connect.\n"), std::string::npos) << g_trace;
}

TEST_F(HTTPClientTest, AServerThatNeverAnswersFailsWithinTheBound) {
    TestServer server({}, TestServer::After::Hold);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(fetch(server), "<null>");
    // The bounds are 300 ms per wait and 1.5 s in all; "for ever" is what must not happen. The
    // guard is generous so that a loaded machine does not fail it.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(60));
    EXPECT_NE(g_trace.find("|done.\n"), std::string::npos);
}

TEST_F(HTTPClientTest, FetchFileGivesTheBodyOrNull) {
    TestServer server({{"HTTP/1.1 200 OK\r\n\r\n1.21", 0}});
    FileArray* file = HTTPClient::fetchFile("127.0.0.1", server.getPort(), "/v", limits);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), 4);
    file->close();
    delete file;
    EXPECT_EQ(HTTPClient::fetchFile("127.0.0.1", TestServer::unusedPort(), "/v", limits), nullptr);
}

TEST(HTTPClientDefaults, TimeoutsAreBoundedAndShort) {
    Network::Timeouts defaults;
    // Bounded, and short enough that a check on the main thread never freezes the desktop
    // for long.
    EXPECT_GT(defaults.connectMs, 0);
    EXPECT_LE(defaults.connectMs + defaults.sendMs + defaults.exchangeMs, 20000);
}

}  // namespace
