// A watched setting is read at the first question and after each change signal only; without a
// signal it is read every time.
#include "workspace/WatchedSetting.h"

#include <gtest/gtest.h>

TEST(WatchedSetting, ReadsFirstAndAfterEachChangeAndAlwaysWithoutSignal) {
    WatchedSetting setting;
    int reads = 0;
    bool stored = true;
    auto read = [&] {
        ++reads;
        return stored;
    };
    EXPECT_TRUE(setting.get(WatchedSetting::unchanged, read));  // nothing known yet
    stored = false;
    EXPECT_TRUE(setting.get(WatchedSetting::unchanged, read));
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(setting.get(WatchedSetting::changed, read));
    EXPECT_FALSE(setting.get(WatchedSetting::unchanged, read));
    EXPECT_EQ(reads, 2);
    stored = true;
    EXPECT_TRUE(setting.get(WatchedSetting::noSignal, read));
    EXPECT_TRUE(setting.get(WatchedSetting::noSignal, read));
    EXPECT_EQ(reads, 4);
}
