// Loading a page's controls from the stored values and committing them back.
#include "settings/PageTable.h"

#include "settings/DialogMath.h"

namespace SettingsPages {

namespace {
// Moves values between a page's controls and the read and write functions in its table rows.
// loadPage shows what read returns, and commitPage hands each control's value to write. Both limit
// trackbars and spin edits by this same test, and both treat a radio group as separate checks
// under its choices' ids.
bool hasRange(ControlKind kind) { return kind == ControlKind::Trackbar || kind == ControlKind::SpinEdit; }
}  // namespace

int32_t checkedValue(const ControlLink& group, const PageControls& controls, int32_t none) {
    // The first checked choice in table order wins if several are checked.
    for (int i = 0; i < group.choiceCount; ++i)
        if (controls.get(ControlKind::Check, group.choices[i].id)) return group.choices[i].value;
    return none;
}

int32_t rangedValue(const ControlLink& row, const PageControls& controls) {
    const int32_t value = controls.get(row.kind, row.id);
    if (hasRange(row.kind)) return DialogMath::clamp(value, row.low, row.high);
    if (row.kind == ControlKind::Check) return value ? 1 : 0;
    return value;
}

void loadPage(const PageTable& table, PageControls& controls) {
    for (int r = 0; r < table.count; ++r) {
        const ControlLink& row = table.rows[r];
        const int32_t value = row.read();
        if (row.kind == ControlKind::Radio) {
            for (int i = 0; i < row.choiceCount; ++i)
                controls.set(ControlKind::Check, row.choices[i].id, row.choices[i].value == value, row);
        } else if (hasRange(row.kind)) {
            controls.set(row.kind, row.id, DialogMath::clamp(value, row.low, row.high), row);
        } else {
            // Any non-zero stored value shows as a ticked box, so a stored 5 is set as 1 and would
            // be committed as 1.
            controls.set(row.kind, row.id, row.kind == ControlKind::Check ? value != 0 : value, row);
        }
    }
}

void commitPage(const PageTable& table, const PageControls& controls) {
    for (int r = 0; r < table.count; ++r) {
        const ControlLink& row = table.rows[r];
        if (!row.write) continue;
        if (row.kind == ControlKind::Radio) {
            // A separate flag is needed because 0 can be a choice's real value, so value alone
            // could not show that nothing is checked.
            bool found = false;
            int32_t value = 0;
            for (int i = 0; i < row.choiceCount && !found; ++i) {
                if (controls.get(ControlKind::Check, row.choices[i].id)) {
                    value = row.choices[i].value;
                    found = true;
                }
            }
            if (found) row.write(value);
            else if (!row.keepWhenNone) row.write(row.noneValue);
            continue;
        }
        row.write(rangedValue(row, controls));
    }
}

const ControlLink* findRow(const PageTable& table, int id) {
    for (int r = 0; r < table.count; ++r) {
        const ControlLink& row = table.rows[r];
        // The id of a radio row is unused and could equal another control's id, so such a row
        // matches only through its choices.
        if (row.kind != ControlKind::Radio && row.id == id) return &row;
        for (int i = 0; i < row.choiceCount; ++i)
            if (row.choices[i].id == id) return &row;
    }
    return nullptr;
}

}  // namespace SettingsPages
