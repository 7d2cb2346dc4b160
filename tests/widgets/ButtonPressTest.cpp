// Button press states and hook sequences, dialog dragging.
#include "widgets/ButtonPress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The input of one frame: whether the cursor is over the button and whether the mouse button is
// held.
struct Frame {
    bool over, down;
};

// Runs the frames (the previous button state is the frame before's) and names each change.
std::vector<std::string> run(const std::vector<Frame>& frames, std::vector<int>* states = nullptr) {
    // One object lives through all frames, because a step depends on the state the earlier ones
    // left; each run starts afresh.
    ButtonPress press;
    std::vector<std::string> events;
    // The mouse button counts as released before the first frame, so a sequence that opens with it
    // held begins with a new press.
    bool wasDown = false;
    for (const Frame& f : frames) {
        const ButtonPress::Step step = press.step(f.over, f.down, wasDown);
        wasDown = f.down;
        // Frames that change nothing leave no entry, so a list of states can be shorter than its
        // frames: the first case has four frames and three states.
        if (!step.changed) continue;
        if (states) states->push_back(step.state);
        // Indexed by state. States 0 and 1 share a hook: 1 is reached by sliding off while held, 0
        // by then releasing outside, so the events show onNormal twice and only the states tell
        // them apart.
        static const char* const hooks[] = {"onNormal", "onNormal", "onPressed", "onHover"};
        events.push_back(hooks[step.state]);
        // The click follows the hook of the same step, which is why the expected lists have
        // onClick after onHover.
        if (step.click) events.push_back("onClick");
    }
    return events;
}
}  // namespace

TEST(ButtonPressTest, ClickSequences) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<int> states;
        std::vector<std::string> events;
    };
    // In the case pressed outside, the press happens in frame one away from the button, so frame
    // two finds it already held and gives hover (3) instead of pressed (2). The release in frame
    // three then changes nothing and clicks nothing.
    const Case cases[] = {
        {"press and release over it",
         {{true, false}, {true, true}, {true, true}, {true, false}},
         {3, 2, 3},
         {"onHover", "onPressed", "onHover", "onClick"}},
        {"slide off while held, release outside: no click",
         {{true, false}, {true, true}, {false, true}, {false, false}},
         {3, 2, 1, 0},
         {"onHover", "onPressed", "onNormal", "onNormal"}},
        {"released outside, then back over it: no click",
         {{true, false}, {true, true}, {false, true}, {false, false}, {true, false}},
         {3, 2, 1, 0, 3},
         {"onHover", "onPressed", "onNormal", "onNormal", "onHover"}},
        {"slide off, back on, release over it: one click",
         {{true, false}, {true, true}, {false, true}, {true, true}, {true, false}},
         {3, 2, 1, 2, 3},
         {"onHover", "onPressed", "onNormal", "onPressed", "onHover", "onClick"}},
        {"pressed outside, moved on while held: hover, no press",
         {{false, true}, {true, true}, {true, false}},
         {3},
         {"onHover"}},
        {"pressed in the frame the cursor arrives",
         {{false, false}, {true, true}, {true, false}},
         {2, 3},
         {"onPressed", "onHover", "onClick"}},
        {"two presses click twice",
         {{true, true}, {true, false}, {true, true}, {true, false}},
         {2, 3, 2, 3},
         {"onPressed", "onHover", "onClick", "onPressed", "onHover", "onClick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> states;
        EXPECT_EQ(run(c.frames, &states), c.events);
        EXPECT_EQ(states, c.states);
    }
}

// The press fixes the distance from the dialog's corner to the cursor, here (320 - 300, 210 - 200)
// = (20, 10). Moving the cursor to (420, 260) must therefore put the corner at (400, 250).
TEST(DialogDragTest, GrabPointStaysUnderTheCursor) {
    DialogDrag drag;
    int32_t x = 300, y = 200;
    // Press inside the handle at virtual (320, 210): the position does not change on that frame.
    drag.step(true, true, false, 320, 210, x, y);
    EXPECT_EQ(drag.dragging, 1);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    drag.step(false, true, true, 420, 260, x, y);  // the handle test no longer matters
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 250);
    // The releasing frame ends the drag without a last move, so x stays 400 although the cursor is
    // at 500.
    drag.step(false, false, true, 500, 500, x, y);
    EXPECT_EQ(drag.dragging, 0);
    EXPECT_EQ(x, 400);

    // Pressing outside the handle, or holding a press that started elsewhere, does not drag.
    drag.step(false, true, false, 10, 10, x, y);
    // Inside the handle, but the button was already down in the previous frame, so this is no new
    // press.
    drag.step(true, true, true, 420, 260, x, y);
    EXPECT_EQ(drag.dragging, 0);
    EXPECT_EQ(x, 400);
}
