/*
 * Checks the trace log by comparing its exact output on two paths: the file, read back as bytes,
 * and the debug hook, collected in a global string. The fixture installs the hook before each test
 * and closes the log, removes the hook and deletes the file afterwards. The nesting depth is
 * shared state that outlives a test, so tests compare it with its value at their start or undo
 * their own levels.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string g_debugged;
void captureDebug(const char* text) { g_debugged += text; }

class LogTest : public ::testing::Test {
protected:
    const char* path = "log_test_output.txt";
    void SetUp() override {
        g_debugged.clear();
        Log::useDebugOutput(captureDebug);
    }
    void TearDown() override {
        Log::close();
        Log::useDebugOutput(nullptr);
        std::remove(path);
    }
    std::string fileBytes() {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The file gets CR LF line ends while the debug hook sees a bare LF, so one expected text serves
// both.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

TEST_F(LogTest, ClosedLogWritesNothingAndKeepsDepth) {
    int depth = Log::getDepth();
    Log::enter("A", "run");
    Log::info("step");
    Log::leave();
    Log::write("x\n");
    EXPECT_EQ(Log::getDepth(), depth);
    EXPECT_EQ(g_debugged, "");
}

TEST_F(LogTest, NestedLevelsGiveTheExactBytes) {
    ASSERT_NE(Log::open(path), -1);
    int depth = Log::getDepth();
    Log::enter("A", "outer");
    Log::info("file %d.txt", 7);
    Log::enter("B", "inner");
    Log::leave();
    // A directive inside an argument must come out as it is; formatting the finished line again
    // would read a missing argument.
    Log::info("%s", "name%d");
    // An error also closes the open level, which is why the depth is back at its start without a
    // second leave.
    Log::error("failed");
    EXPECT_EQ(Log::getDepth(), depth);
    Log::close();

    const std::string expected =
        "------\n"
        "|A::outer()\n"
        "|-> file 7.txt\n"
        "  ------\n"
        "  |B::inner()\n"
        "  |done.\n"
        "  ------\n"
        "|-> name%d\n"
        "|->Error: failed\n"
        "------\n\n\n";
    EXPECT_EQ(fileBytes(), crlf(expected));
    EXPECT_EQ(g_debugged, expected);
}

// The outermost level has no indent and each further one adds two blanks, so 20 levels would need
// 38 without the limit.
TEST_F(LogTest, IndentStopsAt32Blanks) {
    ASSERT_NE(Log::open(path), -1);
    for (int i = 0; i < 20; ++i) Log::enter("C", "m");
    g_debugged.clear();
    Log::info("deep");
    EXPECT_EQ(g_debugged, std::string(32, ' ') + "|-> deep\n");
    for (int i = 0; i < 20; ++i) Log::leave();
}

TEST_F(LogTest, ErrorWithoutEnterShiftsLaterLevelsOut) {
    ASSERT_NE(Log::open(path), -1);
    Log::enter("A", "outer");
    Log::error("unbalanced");
    Log::error("again");   // no level open: the depth drops below -1 for good
    Log::enter("A", "outer");
    Log::enter("B", "inner");
    g_debugged.clear();
    // The depth is now one lower than the real nesting, so leaving the inner level prints the
    // unindented closing lines of an outermost one.
    Log::leave();
    EXPECT_EQ(g_debugged, "|done.\n------\n\n\n");
    Log::leave();
    Log::enter("A", "rebalance");
    Log::leave();
}

TEST_F(LogTest, LongTextsAreCutAndTerminated) {
    ASSERT_NE(Log::open(path), -1);
    std::string longText(2000, 'x');
    Log::info("%s", longText.c_str());
    // The limit of 511 includes the prefix, so at most 507 of the 2000 characters remain.
    EXPECT_EQ(g_debugged.size(), 511u);
    EXPECT_EQ(g_debugged.substr(0, 4), "|-> ");
    g_debugged.clear();
    Log::write("%s", longText.c_str());
    EXPECT_EQ(g_debugged, std::string(511, 'x'));
}

TEST_F(LogTest, OpenRecreatesTheFile) {
    {
        // The block closes this stream, so the old bytes are in the file before the log opens it.
        std::ofstream old(path, std::ios::binary);
        old << "old content";
    }
    ASSERT_NE(Log::open(path), -1);
    Log::write("new\n");
    Log::close();
    EXPECT_EQ(fileBytes(), "new\r\n");
    Log::write("after close\n");
    EXPECT_EQ(fileBytes(), "new\r\n");
}
