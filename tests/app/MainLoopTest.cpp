#include "app/MainLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A host whose cursor, clock and state the test sets; it records the steps of each pass and the
// pointer readings each step was handed.
class FakeHost : public MainLoop::Host {
public:
    uint32_t clock = 1000;
    MainLoop::Point cursor;
    bool overWindow = true;
    bool quit = false;
    int quitCode = 0;
    bool alive = true;
    bool desktopMode = false;
    MainLoop::Rect desktop;
    RedrawRule::Inputs state;
    std::vector<std::string> steps;
    std::vector<MainLoop::Rect> resizes;
    int frames = 0;

    std::vector<std::string> handed;

    uint32_t now() override { return clock; }
    // The window's client area starts 10 pixels right and down of the screen's origin; every
    // reading is told apart from the others by its screen y.
    PointerReading readPointer() override {
        steps.push_back("read");
        PointerReading pointer;
        pointer.screenX = cursor.x;
        pointer.screenY = ++readings;
        pointer.clientX = cursor.x - 10;
        pointer.clientY = cursor.y - 10;
        pointer.overWindow = overWindow;
        return pointer;
    }
    void hand(const char* step, const PointerReading& pointer) {
        handed.push_back(std::string(step) + " " + std::to_string(pointer.screenY));
    }
    bool pump(int* code) override {
        steps.push_back("pump");
        *code = quitCode;
        return quit;
    }
    bool windowExists() override { return alive; }
    void updatePickRay(const PointerReading& pointer) override {
        steps.push_back("pick");
        hand("pick", pointer);
    }
    bool readDesktopRect(MainLoop::Rect* rect) override {
        *rect = desktop;
        return desktopMode;
    }
    void resizeWindow(const MainLoop::Rect& rect) override { resizes.push_back(rect); }
    void runTimers(uint32_t) override { steps.push_back("timers"); }
    void updateWorkspace(const PointerReading& pointer) override {
        steps.push_back("update");
        hand("update", pointer);
    }
    RedrawRule::Inputs readState(const PointerReading& pointer) override {
        hand("state", pointer);
        return state;
    }
    void drawFrame() override {
        steps.push_back("draw");
        ++frames;
    }
    int readings = 0;
    MainLoop::TimedWork timedWork;
    MainLoop::TimedWork readTimedWork(uint32_t) override { return timedWork; }
    void rest(uint32_t ms) override { steps.push_back("rest " + std::to_string(ms)); }
    void checkDevice() override { steps.push_back("check"); }
};

class MainLoopTest : public ::testing::Test {
protected:
    FakeHost host;
    MainLoop loop{1000, MainLoop::Rect{0, 0, 800, 600}};

    // Passes with the clock advancing by 40 ms each; the number of frames they drew.
    int passes(int count) {
        const int before = host.frames;
        for (int i = 0; i < count; ++i) {
            host.clock += 40;
            EXPECT_TRUE(loop.pass(host));
        }
        return host.frames - before;
    }
};

TEST_F(MainLoopTest, APassAtRestWaitsForTheEarliestTimedWorkAndChecksTheDeviceInsteadOfDrawing) {
    host.state.pointerEffects = true;
    passes(5);  // the start counts as a cursor move
    // The rest lasts until the earliest timed work of any kind, but at least 40 ms and at most a
    // second. Columns: the desktop, the tips balloon's start, the update check, a device reset.
    const uint32_t none = MainLoop::TimedWork::none;
    const struct {
        MainLoop::TimedWork work;
        const char* rest;
    } rows[] = {
        {{700, none, none, none}, "rest 700"},
        {{none, 300, none, none}, "rest 300"},
        {{900, none, 250, none}, "rest 250"},
        {{600, 450, 800, none}, "rest 450"},
        {{none, none, none, 0}, "rest 40"},
        {{5, none, none, none}, "rest 40"},
        {{none, none, none, none}, "rest 1000"},
        {{60000, 70000, 3600000, none}, "rest 1000"},
    };
    for (const auto& r : rows) {
        host.timedWork = r.work;
        host.steps.clear();
        ASSERT_TRUE(loop.pass(host));
        const std::vector<std::string> expected = {"pump", "read", "pick", "timers", "update", r.rest, "check"};
        EXPECT_EQ(host.steps, expected) << r.rest;
    }
    EXPECT_EQ(passes(50), 0);
}

// One reading per pass, after the messages, handed to every step that needs the pointer: each
// question to the window system costs a round trip, and a resting desktop wakes every second.
TEST_F(MainLoopTest, APassReadsThePointerOnceAfterTheMessagesAndHandsThatReadingOn) {
    for (bool drawing : {false, true}) {
        host.state.resting = !drawing;
        host.steps.clear();
        host.handed.clear();
        const int before = host.readings;
        passes(2);
        EXPECT_EQ(host.readings - before, 2) << drawing;
        EXPECT_EQ(host.steps[0], "pump");
        EXPECT_EQ(host.steps[1], "read");
        const std::string first = std::to_string(before + 1), second = std::to_string(before + 2);
        const std::vector<std::string> expected = {"pick " + first,  "update " + first,  "state " + first,
                                                   "pick " + second, "update " + second, "state " + second};
        EXPECT_EQ(host.handed, expected) << drawing;
    }
    // The quit message ends the pass before anything reads the pointer.
    const int before = host.readings;
    host.quit = true;
    EXPECT_FALSE(loop.pass(host));
    EXPECT_EQ(host.readings, before);
}

TEST_F(MainLoopTest, ACursorMoveDrawsFor150MsOnlyWithAPointerEffect) {
    host.state.pointerEffects = true;
    passes(10);
    const struct {
        int dx, dy;
    } moves[] = {{5, 0}, {0, 5}, {3, 3}};
    for (const auto& m : moves) {
        host.cursor.x += m.dx;
        host.cursor.y += m.dy;
        // The pass that sees the move and the next two draw (0, 40, 80, 120 ms after it).
        EXPECT_EQ(passes(5), 4) << m.dx << "," << m.dy;
        EXPECT_EQ(passes(5), 0);
    }
    host.state.pointerEffects = false;
    host.cursor.x += 20;
    EXPECT_EQ(passes(5), 0);
    host.state.pointerEffects = true;
    host.overWindow = false;
    host.cursor.x += 20;
    EXPECT_EQ(passes(5), 0);
}

TEST_F(MainLoopTest, ARequestDrawsOneFrameAndAMovingRoomDrawsEveryPass) {
    passes(5);
    loop.requestRedraw();
    EXPECT_EQ(passes(3), 1);
    host.state.resting = false;
    EXPECT_EQ(passes(3), 3);
    host.state.resting = true;
    host.state.leftButton = true;
    EXPECT_EQ(passes(3), 3);
    host.state.leftButton = false;
    EXPECT_EQ(passes(3), 0);
    EXPECT_EQ(loop.getFramesDrawn(), 7u);
}

TEST_F(MainLoopTest, TheLoopEndsWithTheQuitCodeOnEveryPath) {
    const struct {
        bool quit;
        int code;
        bool alive;
        int exitCode;
    } cases[] = {
        {true, 0, true, 0},    // the quit message posted by the window's destruction
        {true, 3, false, 3},   // a quit message with a code, the window already gone
        {false, 0, false, 0},  // the window went without a quit message
    };
    for (const auto& c : cases) {
        FakeHost h;
        MainLoop l(0, MainLoop::Rect{});
        l.pass(h);
        h.quit = c.quit;
        h.quitCode = c.code;
        h.alive = c.alive;
        h.frames = 0;
        l.requestRedraw();
        EXPECT_EQ(l.run(h), c.exitCode);
        EXPECT_EQ(h.frames, 0) << "a pass after the end drew";
    }
}

TEST_F(MainLoopTest, TheDesktopModeFollowsTheShellDesktopsSizeOnce) {
    host.desktopMode = true;
    host.desktop = {0, 0, 800, 600};
    passes(2);
    EXPECT_TRUE(host.resizes.empty());
    host.desktop = {0, 0, 1024, 768};
    passes(3);
    ASSERT_EQ(host.resizes.size(), 1u);
    EXPECT_EQ(host.resizes[0], (MainLoop::Rect{0, 0, 1024, 768}));
    host.desktopMode = false;
    host.desktop = {0, 0, 640, 480};
    passes(2);
    EXPECT_EQ(host.resizes.size(), 1u);
}

}  // namespace
