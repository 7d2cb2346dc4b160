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

}  // namespace
