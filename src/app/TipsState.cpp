// Tip order, the start-up timer and the stored state of the tips balloon.
#include "app/TipsState.h"

#include "app/TextFormat.h"
#include "base/Language.h"
#include "base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const TipsState::valueName = "InfoToolTip";

bool TipsState::RegistryStore::load(Stored* stored) {
    unsigned char bytes[8];
    // Any result but 8 leaves stored untouched, and next() then falls back to the defaults.
    if (Registry::readValue(valueName, bytes, 8, key) != 8) return false;
    std::memcpy(&stored->number, bytes, 4);
    std::memcpy(&stored->showAtStart, bytes + 4, 4);
    return true;
}

void TipsState::RegistryStore::save(const Stored& stored) {
    unsigned char bytes[8];
    std::memcpy(bytes, &stored.number, 4);
    std::memcpy(bytes + 4, &stored.showAtStart, 4);
    Registry::writeBinary(valueName, bytes, 8, key);
}

// The count is clamped to 0..maxTips (12 gives 8, -3 gives 0), which keeps current - 1 inside the
// key tables.
TipsState::TipsState(int tipCount, Store* stateStore, uint32_t start, uint32_t delayMs)
    : count(tipCount < 1 ? 0 : (tipCount > maxTips ? maxTips : tipCount)), store(stateStore), startMs(start + delayMs) {}

int TipsState::countFromLanguage() {
    const char* text = Language::get().getText("InfoToolTipCount").c_str();
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    const int result = (end == text || value < 1) ? 0 : (value > maxTips ? maxTips : (int)value);
    Log::info("dwTipCount: %i", result);
    return result;
}

bool TipsState::checkTimer(uint32_t nowMs) {
    // The signed difference survives a wrap of the counter: with startMs 0xFFFFFFF0 and nowMs 0x10
    // it is 32, so the time has come, where a plain nowMs < startMs would still wait.
    if (started || (int32_t)(nowMs - startMs) < 0) return false;
    started = true;
    return true;
}

uint32_t TipsState::untilStart(uint32_t nowMs) const {
    if (started) return UINT32_MAX;
    const int32_t left = (int32_t)(startMs - nowMs);
    return left > 0 ? (uint32_t)left : 0;
}

// The store is read only while no tip has been chosen; later calls step current in memory and wrap
// from count to 1. With a count of 0 current stays 0 and save() writes nothing.
bool TipsState::next(bool force) {
    if (current == 0) {
        Stored stored;
        if (store && !store->load(&stored)) stored = Stored();
        // Runs once, so a choice already made through setNotShowAgain() is not overwritten by the
        // stored one.
        if (!loaded) {
            notShowAgain = stored.showAtStart == 0;
            loaded = true;
        }
        if (stored.showAtStart == 0 && !force) return false;
        // The tip after the stored one; a number no tip has (a first run's 0, a language with
        // fewer tips) starts again at the first.
        current = (stored.number >= 1 && stored.number < count) ? stored.number + 1 : (count > 0 ? 1 : 0);
    } else {
        current = current < count ? current + 1 : 1;
    }
    save();
    return true;
}

void TipsState::setNotShowAgain(bool checked) {
    notShowAgain = checked;
    loaded = true;
    save();
}

void TipsState::save() {
    // Without a chosen tip there is no number to store. A box change made before that stays in
    // notShowAgain and is written when next() chooses a tip.
    if (!store || current == 0) return;
    Stored stored;
    stored.number = current;
    stored.showAtStart = notShowAgain ? 0 : 1;
    store->save(stored);
}

// The tips' keys are numbered up to the language's own tip count, whose keys the language files
// are checked to hold.
// language-key-numbered: titleKey "InfoToolTip_%02i_H"
// language-key-numbered: bodyKey "InfoToolTip_%02i"
String TipsState::titleKey(int number) {
    if (number < 1 || number > maxTips) return String();
    char key[32];
    std::snprintf(key, sizeof key, "InfoToolTip_%02i_H", number);
    return String(key);
}

String TipsState::bodyKey(int number) {
    if (number < 1 || number > maxTips) return String();
    char key[32];
    std::snprintf(key, sizeof key, "InfoToolTip_%02i", number);
    return String(key);
}

String TipsState::titleText() const {
    if (current == 0) return String();
    const int numbers[2] = {current, count};
    return TextFormat::withNumbers(Language::get().getText(titleKey(current)).c_str(), numbers, 2, maxTextLength);
}

String TipsState::bodyText() const {
    if (current == 0) return String();
    const String& text = Language::get().getText(bodyKey(current));
    return String(text.c_str(), text.getLength() > maxTextLength ? maxTextLength : text.getLength());
}
