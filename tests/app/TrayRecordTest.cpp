/*
 * Checks the tray icon's record without a real tray: how texts are cut to fixed fields, how adding
 * is retried, which tray messages count and how icon numbers are handed out. The retry takes its
 * attempt and its pause as callables, so the test counts both and no real time passes.
 */
#include "app/TrayRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TrayRecordTest, TextsAreCutToTheirFieldsAndTerminated) {
    // A field holds one character less than its size because of the terminator: 127 for the tip,
    // 255 for the text and 63 for the title. The rows lie just below, on and just above each
    // limit.
    const struct {
        int length, tip, info, title;
    } cases[] = {
        {0, 0, 0, 0}, {62, 62, 62, 62}, {63, 63, 63, 63}, {64, 64, 64, 63}, {126, 126, 126, 63},
        {127, 127, 127, 63}, {128, 127, 128, 63}, {254, 127, 254, 63}, {255, 127, 255, 63},
        {256, 127, 255, 63}, {5000, 127, 255, 63},
    };
    for (const auto& c : cases) {
        TrayRecord record;
        // The fields' old bytes must not show.
        std::memset(record.tip, 0x55, sizeof record.tip);
        std::memset(record.info, 0x55, sizeof record.info);
        std::memset(record.infoTitle, 0x55, sizeof record.infoTitle);
        const std::string text((size_t)c.length, 'x');
        record.setTip(text.c_str());
        record.setBalloon(text.c_str(), text.c_str(), 10000, 1);
        EXPECT_EQ(std::strlen(record.tip), (size_t)c.tip) << c.length;
        EXPECT_EQ(std::strlen(record.info), (size_t)c.info) << c.length;
        EXPECT_EQ(std::strlen(record.infoTitle), (size_t)c.title) << c.length;
        EXPECT_EQ(record.tip[TrayRecord::tipSize - 1], '\0');
        EXPECT_EQ(record.timeoutMs, 10000u);
        EXPECT_EQ(record.infoFlags, 1u);
    }
    TrayRecord record;
    record.setBalloon(nullptr, nullptr, 0, 0);
    EXPECT_STREQ(record.info, "");
}

TEST(TrayRecordTest, AddIsTriedTenTimesWithAPauseAfterEachFailure) {
    const struct {
        int succeedsAt;  // 0: never
        bool added;
        int attempts, pauses;
    } cases[] = {{1, true, 1, 0}, {3, true, 3, 2}, {10, true, 10, 9}, {0, false, 10, 10}};
    for (const auto& c : cases) {
        int attempts = 0, pauses = 0, pausedMs = 0;
        // Attempts count from 1, so a succeedsAt of 0 never matches and each try fails.
        const bool added = TrayRecord::addWithRetries([&] { return ++attempts == c.succeedsAt; },
                                                      [&](int ms) {
                                                          ++pauses;
                                                          pausedMs += ms;
                                                      });
        EXPECT_EQ(added, c.added) << c.succeedsAt;
        EXPECT_EQ(attempts, c.attempts) << c.succeedsAt;
        EXPECT_EQ(pauses, c.pauses) << c.succeedsAt;
        // A pause lasts 100 ms. The tenth failure is followed by one too, so giving up takes ten
        // pauses, 1000 ms.
        EXPECT_EQ(pausedMs, c.pauses * 100) << c.succeedsAt;
    }
}

TEST(TrayRecordTest, OnlyARightClickOrAContextMenuOpensTheMenu) {
    using E = TrayRecord::Event;
    // The button going down (0x0204) opens the menu and its release (0x0205) does nothing;
    // otherwise one click could open it twice.
    const struct {
        uint32_t lParam;
        E event;
    } cases[] = {{0x0204, E::Menu}, {0x007B, E::Menu}, {0x0405, E::BalloonClick}, {0x0201, E::None},
                 {0x0202, E::None}, {0x0205, E::None}, {0x0200, E::None}, {0x0402, E::None}};
    for (const auto& c : cases) EXPECT_EQ(TrayRecord::eventOf(c.lParam), c.event) << std::hex << c.lParam;
}

TEST(TrayRecordTest, IconNumbersCountUpFromZero) {
    // Other tests in the same process may have taken numbers already, so only the step of one is
    // checked.
    const uint32_t first = TrayRecord::nextId();
    EXPECT_EQ(TrayRecord::nextId(), first + 1);
}

}  // namespace
