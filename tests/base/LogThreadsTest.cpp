// The trace log written by several threads at once: every line whole, in the file as in the
// debugger copy, and every thread's levels nested on their own. Also built alone under
// ThreadSanitizer (test_log_threads).
#include "base/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kRounds = 500;
const int kThreads = 3;

// Each thread waits until all have started, so that their rounds overlap. Each round: an outer
// level with a step, an inner level with a step, the inner one closed by leave or by error in
// turn.
void traceRounds(const std::string& who, std::atomic<int>& started) {
    ++started;
    while (started < kThreads) std::this_thread::yield();
    for (int i = 0; i < kRounds; ++i) {
        Log::enter(who.c_str(), "outer");
        Log::info("%s outer %d", who.c_str(), i);
        Log::enter(who.c_str(), "inner");
        Log::info("%s inner %d", who.c_str(), i);
        if (i % 2)
            Log::leave();
        else
            Log::error("%s failed %d", who.c_str(), i);
        Log::leave();
    }
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(LogThreads, EachLineWholeAndEachThreadNestedOnItsOwn) {
    // Each thread's depth after its rounds; the third one traces one level deeper, inside a
    // level of its own, and closes that last.
    std::vector<int> depthAfter(4, 99);
    const int callerDepth = Log::getDepth();
    std::atomic<int> started{0};
    {
        LogCapture capture;
        std::thread first([&] {
            traceRounds("A", started);
            depthAfter[0] = Log::getDepth();
        });
        std::thread second([&] {
            traceRounds("B", started);
            depthAfter[1] = Log::getDepth();
        });
        std::thread third([&] {
            Log::enter("Main", "run");
            traceRounds("M", started);
            depthAfter[2] = Log::getDepth();
            Log::leave();
            depthAfter[3] = Log::getDepth();
        });
        first.join();
        second.join();
        third.join();
        EXPECT_EQ(Log::getDepth(), callerDepth);
        Log::close();

        std::string crlf;
        for (char c : capture.lines()) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        EXPECT_EQ(fileBytes(capture.getPath()), crlf);

        // Outermost levels of a thread at no indent, its inner levels at two blanks; those of
        // the third thread two blanks further in.
        const std::regex known(
            R"(( *)(------|\|done\.|\|Main::run\(\)|\|([ABM])::(outer|inner)\(\)|)"
            R"(\|-> ([ABM]) (outer|inner) \d+|\|->Error: ([ABM]) failed \d+|))");
        std::istringstream lines(capture.lines());
        std::string line;
        int levels[3] = {0, 0, 0};
        int bad = 0;
        while (std::getline(lines, line)) {
            std::smatch m;
            if (!std::regex_match(line, m, known)) {
                if (++bad < 5) ADD_FAILURE() << "torn or unknown line: [" << line << "]";
                continue;
            }
            std::string who = m[3].str() + m[5].str() + m[7].str();
            if (who.empty()) continue;  // a line any thread writes
            const bool inner = m[4] == "inner" || m[6] == "inner" || m[7].matched;
            const size_t indent = (inner ? 2 : 0) + (who == "M" ? 2 : 0);
            EXPECT_EQ(m[1].length(), indent) << line;
            if (m[3].matched) ++levels[who == "A" ? 0 : who == "B" ? 1 : 2];
        }
        EXPECT_EQ(bad, 0);
        for (int count : levels) EXPECT_EQ(count, 2 * kRounds);
    }
    EXPECT_EQ(depthAfter, (std::vector<int>{-1, -1, 0, -1}));
}
