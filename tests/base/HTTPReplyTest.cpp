// Verdicts on received HTTP replies: the body of a complete 200 reply, and every reply that
// must count as a failed request.
#include "base/HTTPReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds one verdict with the body already copied out, so a test can compare it without handling
// offsets into the reply.
struct Judged {
    bool ok;
    std::string body;
    std::string reason;
};

// Both calls get the start of the buffer and the total length so far, not just the new piece. The
// first accepted reply below has 41 bytes: examine sees 20 of them, while the header ends at byte
// 38, so judge has to find that end itself.
Judged judge(const std::string& reply, bool closed = true) {
    Network::HTTPReply parsed;
    // Fed in two pieces, as a reply often arrives.
    parsed.examine(reply.data(), (int)reply.size() / 2);
    Network::HTTPReply::Verdict v = parsed.judge(reply.data(), (int)reply.size(), closed);
    // Offset and length are used only after a good verdict; a refused reply gives an empty body
    // whatever they hold.
    return {v.ok, v.ok ? reply.substr((size_t)v.bodyOffset, (size_t)v.bodyLength) : "", v.reason};
}

// The end of a body is known either from Content-Length, which suffices on a connection still
// open, or from the close when no length is given. In the second case the trailing CR LF belongs
// to the body.
TEST(HTTPReplyTest, CompleteRepliesGiveTheirBody) {
    struct Case {
        const char* reply;
        bool closed;
        const char* body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n4.1", true, "4.1"},
        {"HTTP/1.1 200 OK\r\ncontent-length:   4 \r\n\r\n1.22", false, "1.22"},  // reached
        {"HTTP/1.0 200 OK\r\n\r\n1.21\r\n", true, "1.21\r\n"},  // to the close
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, ""},
        {"HTTP/1.1 200 OK\r\nX-Note: a\r\nTransfer-Encoding: identity\r\n\r\nab", true, "ab"},
    };
    for (const Case& c : cases) {
        Judged j = judge(c.reply, c.closed);
        EXPECT_TRUE(j.ok) << c.reply << ": " << j.reason;
        EXPECT_EQ(j.body, c.body) << c.reply;
    }
}

// Reasons are compared as exact text, so rewording a message in the parser breaks this table.
// Repeated lengths that disagree are refused even though one of them fits the body.
TEST(HTTPReplyTest, UnusableRepliesAreFailedRequests) {
    struct Case {
        std::string reply;
        bool closed;
        const char* reason;
    } cases[] = {
        {"", true, "No reply."},
        {"HTTP/1.1 20", true, "Reply too short (11 bytes)."},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno", true, "Reply status 404."},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", true, "The reply header does not end."},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n4.1\r\n0\r\n\r\n", true,
         "Chunked reply not accepted."},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n1.2", true, "Reply cut short: 3 of 4 bytes."},
        // Its first byte alone would read as version 9.
        {"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n9 Service Unavailable", true,
         "Reply longer than its Content-Length: 21 of 1 bytes."},
        {"HTTP/1.1 200 OK\r\n\r\n1.2", false,
         "Reply without Content-Length not closed by the server."},
        {"HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\nabc", true, "Damaged Content-Length."},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nabc", true,
         "Damaged Content-Length."},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", true,
         "Damaged Content-Length."},
    };
    for (const Case& c : cases) {
        Judged j = judge(c.reply, c.closed);
        EXPECT_FALSE(j.ok) << c.reply;
        EXPECT_EQ(j.reason, c.reason) << c.reply;
    }
}

TEST(HTTPReplyTest, HeaderEndIsSearchedOnlyWithinTheReceivedBytes) {
    // The bytes behind the received length hold a header end that must not be seen.
    const std::string buffer = "HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody";
    // The header end starts at byte 21, so 23 received bytes stop after its first CR LF. A search
    // that ran past the given length would find the other two bytes in the buffer.
    const int received = (int)buffer.find("\r\n\r\n") + 2;
    Network::HTTPReply reply;
    reply.examine(buffer.data(), received);
    EXPECT_FALSE(reply.hasHeader());
    EXPECT_FALSE(reply.judge(buffer.data(), received, true).ok);
}

TEST(HTTPReplyTest, CompletionIsKnownFromTheHeader) {
    const std::string full = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n1.22";
    Network::HTTPReply reply;
    // One parser sees every prefix in turn, from 0 to 41 bytes. From 38 bytes on the header is
    // whole, yet the reply stays incomplete until all four body bytes are there.
    for (int length = 0; length < (int)full.size(); ++length) {
        reply.examine(full.data(), length);
        EXPECT_FALSE(reply.isComplete(length)) << length;
    }
    reply.examine(full.data(), (int)full.size());
    EXPECT_TRUE(reply.isComplete((int)full.size()));
    EXPECT_EQ(reply.getStatus(), 200);
    EXPECT_EQ(reply.getContentLength(), 4);

    const std::string missing = "HTTP/1.1 404 Not Found\r\n\r\n";
    Network::HTTPReply notFound;
    notFound.examine(missing.data(), (int)missing.size());
    EXPECT_TRUE(notFound.isComplete((int)missing.size()));  // nothing more can help
}

}  // namespace
