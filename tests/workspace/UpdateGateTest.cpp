// The update asked for inside a pick runs once, after the outermost pick has returned.
#include "workspace/UpdateGate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// '(' enters a pick, ')' leaves one, 'u' asks for an update. The result lists the updates that
// run: 'u' for one run at once, '>' for one run at a pick's end.
std::string run(const char* script) {
    UpdateGate gate;
    std::string ran;
    for (const char* c = script; *c; ++c) {
        if (*c == '(') gate.enterPick();
        if (*c == ')' && gate.leavePick()) ran += '>';
        if (*c == 'u' && gate.mayRun()) ran += 'u';
    }
    return ran;
}

TEST(UpdateGate, UpdatesInsideAPickWaitForTheOutermostPickToReturn) {
    const struct {
        const char* script;
        const char* ran;
    } rows[] = {
        {"u", "u"},
        {"()", ""},          // a pick without a request runs nothing
        {"(u)", ">"},
        {"(uuu)u", ">u"},    // the menu's several requests run once
        {"((u))", ">"},      // a pick inside a callback (the pointer's hover pick)
        {"((u)u)", ">"},
        {"(u)()", ">"},      // a later pick does not run it again
        {"))u", "u"},        // unbalanced leaves do not lock the gate
    };
    for (const auto& row : rows) EXPECT_EQ(run(row.script), row.ran) << row.script;
}

}  // namespace
