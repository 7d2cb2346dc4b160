// A tips record kept in memory for the tests of the tips' state and balloon; counts its saves.
#pragma once

#include "app/TipsState.h"

class TipsRecordStore : public TipsState::Store {
public:
    bool load(TipsState::Stored* out) override {
        if (!has) return false;
        *out = stored;
        return true;
    }
    void save(const TipsState::Stored& value) override {
        stored = value;
        has = true;
        ++saves;
    }
    void set(int number, int showAtStart) {
        stored.number = number;
        stored.showAtStart = showAtStart;
        has = true;
    }
    TipsState::Stored stored;
    bool has = false;
    int saves = 0;
};
