/*
 * Checks two rules by table, with no window needed: when a new client size resets the device, and
 * which action a key gives with or without Ctrl.
 */
#include "app/KeyCommands.h"
#include "app/ResizeRule.h"

#include <gtest/gtest.h>

namespace {

TEST(ResizeRuleTest, OnlyARealClientAreaResetsTheDevice) {
    const struct {
        bool device, minimised;
        int width, height;
        bool resets;
    } cases[] = {
        {true, false, 800, 600, true},  {false, false, 800, 600, false},
        {true, true, 800, 600, false},  {true, false, 0, 0, false},
        {true, false, 800, 0, false},   {true, false, 0, 600, false},
        {true, false, 1, 1, true},
    };
    // One zero side is enough to prevent the reset, while 1x1 is already large enough.
    for (const auto& c : cases)
        EXPECT_EQ(ResizeRule::resetsDevice(c.device, c.minimised, c.width, c.height), c.resets)
            << c.device << c.minimised << " " << c.width << "x" << c.height;
}

TEST(KeyCommandsTest, ReturnDeleteAndTheCtrlLetters) {
    using KeyCommands::Action;
    // Letters are compared as upper-case key codes, so 'c' gives nothing even with Ctrl. Return
    // opens with or without Ctrl, whereas the letters need it.
    const struct {
        unsigned key;
        bool ctrl;
        Action action;
    } cases[] = {
        {0x0D, false, Action::Open},   {0x0D, true, Action::Open},
        {0x2E, false, Action::Delete}, {'C', true, Action::Copy},
        {'X', true, Action::Cut},      {'V', true, Action::Paste},
        {'C', false, Action::None},    {'V', false, Action::None},
        {'c', true, Action::None},     {'A', true, Action::None},
        {0x74, false, Action::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyCommands::forKey(c.key, c.ctrl), c.action) << c.key << " ctrl " << c.ctrl;
}

}  // namespace
