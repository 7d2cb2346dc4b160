// Sockets that cannot be made: the construction throws the plain text of the failure, gives
// the sockets library back, and fetchFile turns it into a traced null.
#include "base/FileArray.h"
#include "base/HTTPClient.h"
#include "base/Log.h"
#include "base/native/SocketStandIn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The log takes a plain function pointer, which cannot carry a capture, so the text is gathered in
// this variable.
std::string g_trace;
void captureTrace(const char* text) { g_trace += text; }

class SocketFailureTest : public ::testing::Test {
protected:
    // The switches are static and outlive a test. TearDown also runs after a failed assertion, so
    // later tests can make sockets again.
    void TearDown() override {
        SocketStandIn::failLibraryStart(false);
        SocketStandIn::failSocketCreation(false);
    }
};

TEST_F(SocketFailureTest, FailedConstructionThrowsAndReleasesTheLibrary) {
    struct Case {
        bool failStart;
        const char* text;
    } cases[] = {{true, "Could not start WSA"}, {false, "INVALID_SOCKET"}};
    for (const Case& c : cases) {
        SocketStandIn::failLibraryStart(c.failStart);
        // Exactly one of the two steps fails in each case, so the text thrown tells which one was
        // reached.
        SocketStandIn::failSocketCreation(!c.failStart);
        const char* thrown = nullptr;
        try {
            // A constructor that throws gets no destructor call, so the use count can only return
            // to 0 if the constructor gives the library back itself.
            Network::Socket socket;
        } catch (const char* text) {
            thrown = text;
        }
        ASSERT_NE(thrown, nullptr) << c.text;
        EXPECT_STREQ(thrown, c.text);
        EXPECT_EQ(Network::Socket::getLibraryUsers(), 0) << c.text;
    }
}

TEST_F(SocketFailureTest, FetchFileAnswersAFailedConstructionWithNull) {
    const char* logPath = "socket_failure_test_log.txt";
    g_trace.clear();
    Log::useDebugOutput(captureTrace);
    ASSERT_NE(Log::open(logPath), -1);
    SocketStandIn::failLibraryStart(true);
    // The library start fails before any connection is made, so no server has to listen on this
    // port.
    FileArray* file = Network::HTTPClient::fetchFile("127.0.0.1", 80, "/Download/Version.dat");
    Log::close();
    Log::useDebugOutput(nullptr);
    std::remove(logPath);
    EXPECT_EQ(file, nullptr);
    EXPECT_NE(g_trace.find("|->Error: Could not start WSA\n"), std::string::npos) << g_trace;
    EXPECT_EQ(Network::Socket::getLibraryUsers(), 0);
}

}  // namespace
