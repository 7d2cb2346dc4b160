// Which tip the tips balloon shows: the numbered tips 1..count, the one shown last and whether
// the balloon opens by itself after start-up, as stored in the registry value "InfoToolTip"
// (8 bytes: int32 number shown last, int32 show at start). Every run starts with the tip after
// the one shown last, and the tips wrap around. The "Don't show this again" box starts as the
// stored choice, so showing a tip from the tray menu never undoes that choice.
#pragma once

#include "base/Registry.h"
#include "base/String.h"

#include <cstdint>

class TipsState {
public:
    struct Stored {
        int32_t number = 0;
        int32_t showAtStart = 1;
    };
    // Where the state lives; the registry in the program, a record in tests.
    class Store {
    public:
        virtual ~Store() = default;
        // False when nothing (or a value of another size) is stored.
        virtual bool load(Stored* stored) = 0;
        virtual void save(const Stored& stored) = 0;
    };
    class RegistryStore : public Store {
    public:
        explicit RegistryStore(Registry::Key key) : key(key) {}
        bool load(Stored* stored) override;
        void save(const Stored& stored) override;

    private:
        Registry::Key key;
    };

    static const char* const valueName;  // "InfoToolTip"
    static const int maxTextLength = 259;

    // count < 1 gives no tips. startMs + delayMs is when the balloon first shows itself.
    TipsState(int count, Store* store, uint32_t startMs, uint32_t delayMs);

    // The tip count the language's "InfoToolTipCount" names (0 when missing or not a number).
    static int countFromLanguage();

    // True exactly once per run: in the first call at or after the start time.
    bool checkTimer(uint32_t nowMs);
    // Milliseconds until checkTimer fires (0: now); UINT32_MAX once it has fired.
    uint32_t untilStart(uint32_t nowMs) const;
    // Moves to the next tip and stores it. force 0 (the timer) does nothing and answers false
    // when the user asked not to see the tips at start-up.
    bool next(bool force);
    // The "Don't show this again" box, stored at once.
    void setNotShowAgain(bool checked);
    bool isNotShowAgain() const { return notShowAgain; }

    int getCount() const { return count; }
    int getCurrent() const { return current; }  // 0 before a tip was chosen

    // The most tips a language may name: their keys carry two-digit numbers.
    static constexpr int maxTips = 99;
    // The current tip's texts in the current language: the title key "InfoToolTip_%02i_H"
    // filled with the tip's number and the count, the body key "InfoToolTip_%02i".
    String titleText() const;
    String bodyText() const;
    // A tip's keys; empty for a number outside 1..maxTips.
    static String titleKey(int number);
    static String bodyKey(int number);

private:
    void save();

    int count;
    Store* store;
    int current = 0;
    bool notShowAgain = false;
    bool loaded = false;
    uint32_t startMs;
    bool started = false;
};
