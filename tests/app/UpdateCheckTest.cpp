#include "app/UpdateCheck.h"

#include "AppTexts.h"
#include "base/ThreadPlatform.h"
#include "base/TestServer.h"
#include "base/Thread.h"
#include "base/UpdateServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using UpdateCheck::Answer;

TEST(UpdateScheduleTest, NothingBeforeTwoMinutesThenHourlyAndNothingWhileOff) {
    const uint32_t start = 0xFFFF0000u;  // the millisecond counter wraps during the run
    UpdateCheck::Schedule schedule(start);
    EXPECT_EQ(schedule.untilDue(start, true), 120000u);
    EXPECT_EQ(schedule.untilDue(start + 119999, true), 1u);
    EXPECT_EQ(schedule.untilDue(start, false), UINT32_MAX) << "off: nothing to wait for";
    EXPECT_FALSE(schedule.isDue(start, true));
    EXPECT_FALSE(schedule.isDue(start + 119999, true));
    EXPECT_TRUE(schedule.isDue(start + 120000, true));
    EXPECT_EQ(schedule.untilDue(start + 120000, true), 3600000u);
    EXPECT_FALSE(schedule.isDue(start + 120001, true)) << "counted once";
    EXPECT_FALSE(schedule.isDue(start + 120000 + 3599999, true));
    // Off when the next check falls due: nothing, and the due check waits for the setting.
    EXPECT_FALSE(schedule.isDue(start + 120000 + 3600000, false));
    EXPECT_FALSE(schedule.isDue(start + 120000 + 9000000, false));
    EXPECT_EQ(schedule.untilDue(start + 120000 + 9000001, true), 0u) << "overdue once switched on";
    EXPECT_TRUE(schedule.isDue(start + 120000 + 9000001, true));
    EXPECT_FALSE(schedule.isDue(start + 120000 + 9000002, true));
}

TEST(UpdateScheduleTest, OffForTheWholeRunNeverChecks) {
    UpdateCheck::Schedule schedule(5000);
    for (uint32_t t = 5000; t < 5000 + 5u * 3600000u; t += 60000) ASSERT_FALSE(schedule.isDue(t, false)) << t;
}

TEST(UpdateCompareTest, OnlyAHigherWellFormedVersionIsNewer) {
    const struct {
        const char* body;
        Answer answer;
        const char* newest;
    } cases[] = {
        {"1.21", Answer::Current, ""},
        {"1.22", Answer::Newer, "1.22"},
        {"1.21\n", Answer::Current, ""},
        {"1.21\r\n", Answer::Current, ""},
        {"  1.22 \r\n", Answer::Newer, "1.22"},
        {"1.3", Answer::Current, ""},  // number by number: 3 < 21
        {"1.100", Answer::Newer, "1.100"},
        {"2", Answer::Newer, "2"},
        {"1.21.0", Answer::Current, ""},
        {"1.21.1", Answer::Newer, "1.21.1"},
        {"1.20", Answer::Current, ""},
        {"", Answer::Unusable, ""},
        {" \r\n", Answer::Unusable, ""},
        {"<html><head><title>Sign in</title></head><body>Wi-Fi</body></html>", Answer::Unusable, ""},
        {"<!DOCTYPE html>\n1.22", Answer::Unusable, ""},
        {"404 Not Found", Answer::Unusable, ""},
        {"1.22 beta", Answer::Unusable, ""},
        {"1..22", Answer::Unusable, ""},
        {".1.22", Answer::Unusable, ""},
        {"1.22.", Answer::Unusable, ""},
        {"v1.22", Answer::Unusable, ""},
        {"\xEF\xBB\xBF" "1.22", Answer::Unusable, ""},
        {"99999999999.1", Answer::Unusable, ""},
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.14", Answer::Unusable, ""},
    };
    for (const auto& c : cases) {
        String newest;
        EXPECT_EQ(UpdateCheck::compare("1.21", c.body, (int)std::strlen(c.body), &newest), c.answer) << c.body;
        EXPECT_STREQ(newest.c_str(), c.newest) << c.body;
    }
    String newest;
    EXPECT_EQ(UpdateCheck::compare("1.21", nullptr, 0, &newest), Answer::Unusable);
    const char zero[] = {'1', '.', '2', '2', '\0', 'x'};
    EXPECT_EQ(UpdateCheck::compare("1.21", zero, 6, &newest), Answer::Unusable) << "embedded zero";
}

TEST(UpdateBalloonTest, TextsNameBothVersionsAndServerTextNeverFormats) {
    AppTexts texts({{"NewVersionAv", "Your Version: %s\n\nClick here\nto download the new version!"},
                    {"NewVersionAvTitle", "New version %s is available %n %s %d"}});
    const UpdateCheck::Balloon balloon = UpdateCheck::makeBalloon("1.21", "1.22");
    EXPECT_STREQ(balloon.text.c_str(), "Your Version: 1.21\n\nClick here\nto download the new version!");
    EXPECT_STREQ(balloon.title.c_str(), "New version 1.22 is available %n %s %d");
}

// The checker against servers on 127.0.0.1 that the test starts: the answer arrives in a later
// pass, and a server that holds the connection silent never holds up the passes.
class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::Key key = Registry::openKey("VeldanaUpdateCheckerTest", true);
        ASSERT_NE(key, nullptr);
        this->key = key;
    }
    void TearDown() override { Registry::closeKey(key); }
    void pointAt(int port) {
        const char host[] = "127.0.0.1";
        Registry::writeBinary(Network::updateHostValue, host, (int32_t)sizeof host, key);
        const int32_t value = port;
        Registry::writeBinary(Network::updatePortValue, &value, 4, key);
    }
    // Runs passes until the checker is idle again (bounded), and gives whether a balloon came.
    bool runUntilIdle(UpdateCheck::Checker& checker, uint32_t now, UpdateCheck::Balloon* balloon) {
        for (int pass = 0; pass < 3000; ++pass) {
            if (checker.tick(now, true, key, balloon)) return true;
            if (!checker.isBusy() && pass > 0) return false;
            ThreadPlatform::sleep(5);
        }
        ADD_FAILURE() << "the request did not end";
        return false;
    }
    Registry::Key key = nullptr;
};

TEST(UpdateBalloonTest, TheBalloonOpensOnlyAWebAddressFromTheLanguage) {
    const struct {
        const char* text;
        bool opened;
    } cases[] = {
        {"http://www.example.com/", true},  {"HTTPS://example.com/download?v=1", true},
        {"http://", false},                 {"http:///path", false},
        {"C:\\Windows\\notepad.exe", false}, {"file:///C:/x.exe", false},
        {"cmd /c del x", false},            {"http://a.com/ x.exe", false},
        {"http://a.com/\tx", false},        {"", false},
    };
    for (const auto& c : cases) {
        AppTexts texts({{"HomePage", c.text}});
        EXPECT_STREQ(UpdateCheck::homePageAddress().c_str(), c.opened ? c.text : "") << c.text;
    }
    AppTexts none({});
    EXPECT_TRUE(UpdateCheck::homePageAddress().isEmpty());
}

TEST_F(UpdateCheckerTest, ANewerVersionFromTheServerGivesTheBalloon) {
    AppTexts texts({{"NewVersionAv", "Your Version: %s"}, {"NewVersionAvTitle", "New version %s is available"}});
    TestServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n1.22\r\n"}});
    pointAt(server.getPort());
    UpdateCheck::Checker checker("1.21", 1000);
    UpdateCheck::Balloon balloon;
    EXPECT_FALSE(checker.tick(1000 + 119999, true, key, &balloon));
    EXPECT_FALSE(checker.isBusy()) << "no request before two minutes";
    ASSERT_TRUE(runUntilIdle(checker, 1000 + 120000, &balloon));
    EXPECT_STREQ(balloon.title.c_str(), "New version 1.22 is available");
    EXPECT_STREQ(balloon.text.c_str(), "Your Version: 1.21");
    EXPECT_EQ(server.getRequest().rfind("GET /Download/Version.dat HTTP/1.1\r\n", 0), 0u) << server.getRequest();
}

TEST_F(UpdateCheckerTest, TheSameVersionOrAFailedReplyGivesNoBalloon) {
    const char* replies[] = {"HTTP/1.1 200 OK\r\n\r\n1.21", "HTTP/1.1 404 Not Found\r\n\r\n1.22",
                             "HTTP/1.1 200 OK\r\n\r\n<html><body>Please log in</body></html>"};
    for (const char* reply : replies) {
        TestServer server({{reply}});
        pointAt(server.getPort());
        UpdateCheck::Checker checker("1.21", 0);
        UpdateCheck::Balloon balloon;
        EXPECT_FALSE(runUntilIdle(checker, 120000, &balloon)) << reply;
    }
}

TEST_F(UpdateCheckerTest, ASilentServerNeverHoldsUpThePasses) {
    TestServer server({}, TestServer::After::Hold);
    pointAt(server.getPort());
    UpdateCheck::Checker checker("1.21", 0);
    UpdateCheck::Balloon balloon;
    EXPECT_FALSE(checker.tick(120000, true, key, &balloon));
    // While the server holds the connection without a word, each pass returns at once: a
    // thousand passes happen while the request is still open.
    int passes = 0;
    while (checker.isBusy() && passes < 1000) {
        EXPECT_FALSE(checker.tick(120000 + (uint32_t)passes, true, key, &balloon));
        ++passes;
    }
    EXPECT_EQ(passes, 1000);
    EXPECT_TRUE(checker.isBusy());
}

// Hostile servers, all at once: each one misbehaves in its own way while the loop keeps
// polling every checker. Every request ends within the client's bounds, none announces the
// version the server tries to pass off, and the loop makes many passes meanwhile, so no pass
// ever waited on a server.
TEST_F(UpdateCheckerTest, HostileServersEndWithinTheBoundAndNeverAnnounceAVersion) {
    AppTexts texts({{"NewVersionAv", "Your Version: %s"}, {"NewVersionAvTitle", "New version %s"}});
    using Piece = TestServer::Piece;
    using After = TestServer::After;
    std::vector<Piece> drip;
    for (char c : std::string("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n9.99")) drip.push_back({std::string(1, c), 1000});
    // A version followed by line ends that the version reader would trim away.
    const std::string huge = "HTTP/1.1 200 OK\r\nContent-Length: 10485764\r\n\r\n9.99" + std::string(10 << 20, '\n');
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        After after;
    } cases[] = {
        {"silent after accept", {}, After::Hold},
        {"one byte a second", drip, After::Close},
        {"chunked", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n9.99\r\n0\r\n\r\n"}}, After::Close},
        {"10 MB body", {{huge}}, After::Close},
        {"HTML page", {{"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>9.99</body></html>"}}, After::Close},
        {"Content-Length longer than the body", {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n9.99"}}, After::Close},
        {"Content-Length longer, held open", {{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n9.99"}}, After::Hold},
        {"Content-Length shorter than the body", {{"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n9 Service Unavailable"}}, After::Close},
        {"reset mid-reply", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n9.99", 200}}, After::Reset},
#ifndef _WIN32
        // Without a length only the kind of end tells a cut reply from a whole one; under Wine
        // the reset reaches the client as an orderly end, so this row runs natively only.
        {"reset mid-reply without a length", {{"HTTP/1.1 200 OK\r\n\r\n9.99", 200}}, After::Reset},
#endif
    };
    const size_t n = sizeof cases / sizeof cases[0];
    std::vector<std::unique_ptr<TestServer>> servers;
    std::vector<std::unique_ptr<UpdateCheck::Checker>> checkers;
    UpdateCheck::Balloon balloon;
    for (const auto& c : cases) {
        servers.emplace_back(new TestServer(c.pieces, c.after));
        pointAt(servers.back()->getPort());
        checkers.emplace_back(new UpdateCheck::Checker("1.21", 0));
        // The registry is read as the request starts, so each checker keeps its own server.
        EXPECT_FALSE(checkers.back()->tick(120000, true, key, &balloon)) << c.name;
        EXPECT_TRUE(checkers.back()->isBusy()) << c.name;
    }
    // The client gives up after 10 s at most; the guard is far beyond that.
    int passes = 0;
    std::vector<bool> ended(n, false);
    for (int guard = 0; guard < 12000; ++guard) {
        size_t running = 0;
        for (size_t i = 0; i < n; ++i) {
            if (ended[i]) continue;
            EXPECT_FALSE(checkers[i]->tick(120000 + (uint32_t)guard, true, key, &balloon)) << cases[i].name;
            if (checkers[i]->isBusy()) {
                ++running;
                continue;
            }
            // The request may have ended after the pass: one more pass collects its answer.
            EXPECT_FALSE(checkers[i]->tick(120000 + (uint32_t)guard, true, key, &balloon)) << cases[i].name;
            ended[i] = true;
        }
        if (running == 0) break;
        ++passes;
        ThreadPlatform::sleep(5);
    }
    for (size_t i = 0; i < n; ++i) EXPECT_TRUE(ended[i]) << cases[i].name << " did not end";
    // The slow servers keep a request open for seconds, hundreds of 5 ms passes.
    EXPECT_GT(passes, 100);
}

}  // namespace
