#include "app/TipsState.h"

#include "AppTexts.h"
#include "app/TextFormat.h"
#include "base/DamagedValues.h"
#include "base/Registry.h"

#include "TipsRecordStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RecordStore = TipsRecordStore;

TEST(TipsStateTest, TheStartShowsTheTipAfterTheStoredOne) {
    const struct {
        bool stored;
        int number, showAtStart;
        int shown;  // 0: no tip
    } cases[] = {
        {false, 0, 0, 1},  // first run: nothing stored reads as (0, 1)
        {true, 8, 1, 1},   // the last tip wraps to the first
        {true, 3, 1, 4},
        {true, 12, 1, 1},  // stored by a language with more tips
        {true, -4, 1, 1},
        {true, 5, 0, 0},   // "Don't show this again"
    };
    for (const auto& c : cases) {
        RecordStore store;
        if (c.stored) store.set(c.number, c.showAtStart);
        TipsState tips(8, &store, 0, 1000);
        EXPECT_EQ(tips.next(false), c.shown != 0) << c.number;
        EXPECT_EQ(tips.getCurrent(), c.shown) << c.number;
        // With tips switched off next gives false and the current tip stays 0. Where a tip is
        // shown, the first run must also leave a complete record behind, with showAtStart at 1.
        if (c.shown) {
            EXPECT_EQ(store.stored.number, c.shown);
            EXPECT_EQ(store.stored.showAtStart, 1);
        }
    }
}

// "InfoToolTip" over the registry: eight bytes, the tip last shown and whether tips show at
// start. A damaged value starts as on a first run, with the first tip.
TEST(TipsStateTest, ADamagedStoredStateStartsLikeAFirstRun) {
    Registry::Key key = Registry::openKey("VeldanaTipsStateTest", true);
    ASSERT_NE(key, nullptr);
    // Two little-endian numbers, 3 and 1: tip 3 was shown last and tips are on, so the good form
    // must go on with tip 4.
    const std::vector<uint8_t> good = {3, 0, 0, 0, 1, 0, 0, 0};
    std::vector<DamagedValue> forms = damagedForms(good);
    // The undamaged value goes through the same loop. Without it a store that never read anything
    // would pass, as the damaged forms all expect tip 1.
    forms.insert(forms.begin(), {"good", good});
    for (const DamagedValue& d : forms) {
        // Overwrites what the previous form's run saved, so no form sees the state of another.
        Registry::writeBinary(TipsState::valueName, d.bytes.data(), int32_t(d.bytes.size()), key);
        TipsState::RegistryStore store(key);
        TipsState tips(8, &store, 0, 1000);
        EXPECT_TRUE(tips.next(false)) << d.form;
        EXPECT_EQ(tips.getCurrent(), d.form == "good" ? 4 : 1) << d.form;
    }
    Registry::closeKey(key);
}

TEST(TipsStateTest, ShowingFromTheTrayKeepsTheUsersChoiceAndTogglesStoreAtOnce) {
    RecordStore store;
    store.set(5, 0);
    TipsState tips(8, &store, 0, 1000);
    EXPECT_FALSE(tips.next(false));
    // A suppressed start must not save, or the stored number would move past a tip the user never
    // saw.
    EXPECT_EQ(store.saves, 0);
    EXPECT_TRUE(tips.next(true));
    // The refused call above left the number at 5, so this is 6 and not 7.
    EXPECT_EQ(tips.getCurrent(), 6);
    EXPECT_TRUE(tips.isNotShowAgain()) << "the box shows the stored choice";
    EXPECT_EQ(store.stored.number, 6);
    EXPECT_EQ(store.stored.showAtStart, 0) << "a tip from the tray must not switch the start-up balloon on";
    tips.setNotShowAgain(false);
    EXPECT_EQ(store.stored.showAtStart, 1);
    tips.setNotShowAgain(true);
    // The number and the choice are saved as one record, so a toggle must carry the number along
    // unchanged.
    EXPECT_EQ(store.stored.number, 6);
    EXPECT_EQ(store.stored.showAtStart, 0);
}

TEST(TipsStateTest, NextWrapsAroundAndAnEmptyListShowsNothing) {
    RecordStore store;
    store.set(7, 1);
    TipsState tips(8, &store, 0, 0);
    ASSERT_TRUE(tips.next(false));
    EXPECT_EQ(tips.getCurrent(), 8);
    ASSERT_TRUE(tips.next(false));
    EXPECT_EQ(tips.getCurrent(), 1);
    EXPECT_EQ(store.stored.number, 1);

    TipsState none(0, &store, 0, 0);
    // The tips shown above have already been saved, so only the difference from here counts.
    const int saves = store.saves;
    // Without tips a forced call still gives true, while the current tip stays 0 and the title is
    // empty.
    EXPECT_TRUE(none.next(true));
    EXPECT_EQ(none.getCurrent(), 0);
    EXPECT_EQ(store.saves, saves) << "nothing to store without a tip";
    EXPECT_STREQ(none.titleText().c_str(), "");
}

TEST(TipsStateTest, TheTimerFiresOnceAfterTheDelayAcrossTheCounterWrap) {
    TipsState tips(8, nullptr, 0xFFFFFE00u, 1000);  // due at 0x1E8 after the wrap
    EXPECT_EQ(tips.untilStart(0xFFFFFE00u), 1000u);
    EXPECT_EQ(tips.untilStart(0xFFFFFFFFu), 0x1E9u);
    EXPECT_EQ(tips.untilStart(0x1F0u), 0u) << "overdue";
    EXPECT_FALSE(tips.checkTimer(0xFFFFFE00u));
    EXPECT_FALSE(tips.checkTimer(0xFFFFFFFFu));
    EXPECT_FALSE(tips.checkTimer(0x1E7u));
    EXPECT_TRUE(tips.checkTimer(0x1E8u));
    EXPECT_EQ(tips.untilStart(0x1E9u), UINT32_MAX) << "fired: no timed work left";
    EXPECT_FALSE(tips.checkTimer(0x1E9u));
    EXPECT_FALSE(tips.checkTimer(0x7FFFFFFFu));
}

TEST(TipsStateTest, TitleTakesOnlyItsNumberAndCountAndTextsAreCut) {
    // Longer than the 259 characters a body may have, so the length check below sees the cut.
    const std::string longBody(300, 'b');
    AppTexts texts({{"InfoToolTipCount", "8"},
                    {"InfoToolTip_01_H", "Tip %i/%i - Rotate icon"},
                    {"InfoToolTip_01", longBody.c_str()},
                    {"InfoToolTip_02_H", "%s%n%x Tip %02i of %i %i %% %"}});
    EXPECT_EQ(TipsState::countFromLanguage(), 8);
    RecordStore store;
    TipsState tips(TipsState::countFromLanguage(), &store, 0, 0);
    ASSERT_TRUE(tips.next(false));
    EXPECT_STREQ(tips.titleText().c_str(), "Tip 1/8 - Rotate icon");
    EXPECT_EQ(tips.bodyText().getLength(), 259);
    ASSERT_TRUE(tips.next(false));
    // Tip number and count fill the first two integer conversions: %02i gives 02 and %i gives 8.
    // The third %i finds no number and stays, %% becomes one sign, and the other conversions and
    // the lone sign at the end pass as plain text.
    EXPECT_STREQ(tips.titleText().c_str(), "%s%n%x Tip 02 of 8 %i % %");
    EXPECT_STREQ(tips.bodyText().c_str(), "==>Error<==") << "a missing text shows the store's error text";
}

// Every tip up to the language's count has its own keys, past the eight of the English texts;
// the title's total is that count.
TEST(TipsStateTest, ALanguageWithTwelveTipsShowsAllTwelve) {
    AppTexts texts({{"InfoToolTipCount", "12"}});
    Language& language = Language::get();
    for (int n = 1; n <= 12; ++n) {
        const std::string number = std::to_string(n);
        language.addRelation(TipsState::titleKey(n), language.getCurrent(), ("Tip %i/%i - tip " + number).c_str());
        language.addRelation(TipsState::bodyKey(n), language.getCurrent(), ("Body " + number).c_str());
    }
    EXPECT_STREQ(TipsState::titleKey(12).c_str(), "InfoToolTip_12_H");
    EXPECT_STREQ(TipsState::bodyKey(9).c_str(), "InfoToolTip_09");
    RecordStore store;
    TipsState tips(TipsState::countFromLanguage(), &store, 0, 0);
    ASSERT_EQ(tips.getCount(), 12);
    for (int n = 1; n <= 13; ++n) {
        ASSERT_TRUE(tips.next(false));
        const int shown = n <= 12 ? n : 1;
        EXPECT_EQ(tips.getCurrent(), shown);
        const std::string expected = "Tip " + std::to_string(shown) + "/12 - tip " + std::to_string(shown);
        EXPECT_EQ(std::string(tips.titleText().c_str()), expected);
        EXPECT_EQ(std::string(tips.bodyText().c_str()), "Body " + std::to_string(shown));
    }
    // A stored tip past the eighth is where the next start goes on from.
    RecordStore stored;
    stored.set(10, 1);
    TipsState again(12, &stored, 0, 0);
    ASSERT_TRUE(again.next(false));
    EXPECT_EQ(again.getCurrent(), 11);
}

TEST(TipsStateTest, TheCountComesFromTheLanguageAndAnythingElseGivesNoTips) {
    const struct {
        const char* text;
        int count;
    } cases[] = {{"8", 8}, {"12", 12}, {"99", 99}, {"100", 99}, {"0", 0}, {"-3", 0}, {"eight", 0}, {"", 0}};
    for (const auto& c : cases) {
        AppTexts texts({{"InfoToolTipCount", c.text}});
        EXPECT_EQ(TipsState::countFromLanguage(), c.count) << c.text;
    }
    AppTexts missing({});
    EXPECT_EQ(TipsState::countFromLanguage(), 0);
}

TEST(TextFormatTest, FillsOnlyTheGivenConversionsAndCutsTheResult) {
    const int numbers[] = {3, 8};
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%i/%i", "3/8"}, {"%d-%02i", "3-08"}, {"%i %i %i", "3 8 %i"}, {"%s %n %p %i", "%s %n %p 3"},
        {"100%% %i", "100% 3"}, {"end %", "end %"}, {"%999999999i", "%999999999i"},
    };
    // A conversion that is not filled uses up no number: in "%s %n %p %i" the %i still gets the 3.
    // The huge width is left as text instead of being padded out.
    for (const auto& c : cases)
        EXPECT_STREQ(TextFormat::withNumbers(c.pattern, numbers, 2, 259).c_str(), c.expected) << c.pattern;
    const char* one = "1.22";
    // Only %s takes a text here: the first gets 1.22, the second finds none left, and %i is not
    // for texts.
    EXPECT_STREQ(TextFormat::withTexts("v%s %s %i", &one, 1, 259).c_str(), "v1.22 %s %i");
    // Filled in full this would be "38%i%i"; the limit of 3 characters leaves "38%".
    EXPECT_STREQ(TextFormat::withNumbers("%i%i%i%i", numbers, 2, 3).c_str(), "38%");
    EXPECT_STREQ(TextFormat::withTexts(nullptr, &one, 1, 10).c_str(), "");
}

}  // namespace
