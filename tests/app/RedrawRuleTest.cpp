/*
 * Checks that the redraw decision names the first condition that holds, in a fixed order of
 * priority. One test switches on each condition alone from default inputs, one starts with all of
 * them on and clears them from the top down, and one probes the edge of the time window after a
 * cursor move.
 */
#include "app/RedrawRule.h"

#include <gtest/gtest.h>

namespace {

using RedrawRule::Inputs;
using RedrawRule::Reason;

// Every condition on at once, for the order.
Inputs allOn() {
    Inputs in;
    in.pointerEffects = true;
    in.cursorOverWindow = true;
    in.sinceCursorMoveMs = 0;
    in.tipsFading = in.tipsDragged = in.cursorOverTips = true;
    // The one flag that works the other way round: false is what asks for a redraw.
    in.resting = false;
    in.leftButton = in.rightButton = in.redrawRequested = true;
    return in;
}

TEST(RedrawRuleTest, EachConditionAloneDrawsAndNoneRests) {
    const struct {
        void (*set)(Inputs&);
        Reason reason;
    } cases[] = {
        {[](Inputs&) {}, Reason::None},
        {[](Inputs& in) { in.pointerEffects = in.cursorOverWindow = true, in.sinceCursorMoveMs = 149; },
         Reason::CursorMoved},
        {[](Inputs& in) { in.tipsFading = true; }, Reason::TipsFading},
        {[](Inputs& in) { in.tipsDragged = true; }, Reason::TipsDragged},
        {[](Inputs& in) { in.cursorOverTips = true; }, Reason::CursorOverTips},
        {[](Inputs& in) { in.resting = false; }, Reason::NotResting},
        {[](Inputs& in) { in.leftButton = true; }, Reason::LeftButton},
        {[](Inputs& in) { in.rightButton = true; }, Reason::RightButton},
        {[](Inputs& in) { in.redrawRequested = true; }, Reason::Requested},
    };
    for (const auto& c : cases) {
        // Each row starts from default inputs, so the first row, which sets nothing, also pins
        // that the defaults ask for no redraw.
        Inputs in;
        c.set(in);
        EXPECT_EQ(RedrawRule::decide(in), c.reason) << RedrawRule::name(c.reason);
    }
}

TEST(RedrawRuleTest, TheFirstConditionThatHoldsNamesTheReason) {
    const Reason order[] = {Reason::CursorMoved, Reason::TipsFading, Reason::TipsDragged,
                            Reason::CursorOverTips, Reason::NotResting, Reason::LeftButton,
                            Reason::RightButton, Reason::Requested};
    Inputs in = allOn();
    // Entry k switches off the condition behind order[k], so the two lists must be changed
    // together.
    void (*clear[])(Inputs&) = {
        [](Inputs& i) { i.pointerEffects = false; }, [](Inputs& i) { i.tipsFading = false; },
        [](Inputs& i) { i.tipsDragged = false; },    [](Inputs& i) { i.cursorOverTips = false; },
        [](Inputs& i) { i.resting = true; },         [](Inputs& i) { i.leftButton = false; },
        [](Inputs& i) { i.rightButton = false; },    [](Inputs& i) { i.redrawRequested = false; },
    };
    // The decision is checked before the clearing. At k = 0 everything holds and CursorMoved wins;
    // with pointerEffects off TipsFading is next, and after eight steps no reason is left.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(RedrawRule::decide(in), order[k]) << k;
        clear[k](in);
    }
    EXPECT_EQ(RedrawRule::decide(in), Reason::None);
}

TEST(RedrawRuleTest, ACursorMoveDrawsOnlyWithAnEffectOverTheWindowWithin150Ms) {
    const struct {
        bool effects, over;
        uint32_t since;
        bool draws;
    } cases[] = {
        {true, true, 0, true},    {true, true, 149, true},  {true, true, 150, false},
        {false, true, 0, false},  {true, false, 0, false},  {true, true, UINT32_MAX, false},
    };
    // The limit itself no longer draws: 149 does, 150 does not. UINT32_MAX must count as a long
    // time, not as a negative one.
    for (const auto& c : cases) {
        Inputs in;
        in.pointerEffects = c.effects;
        in.cursorOverWindow = c.over;
        in.sinceCursorMoveMs = c.since;
        EXPECT_EQ(RedrawRule::decide(in) == Reason::CursorMoved, c.draws)
            << c.effects << c.over << " " << c.since;
    }
}

}  // namespace
