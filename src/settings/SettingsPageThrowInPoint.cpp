// The insertion point page's controls: where new icons enter the room (percent of its width and
// depth) and whether that point is lit.
#include "SettingsControlIds.h"
#include "settings/PageTable.h"
#include "settings/Settings.h"

namespace SettingsPages {

namespace {
Settings& s() { return Settings::get(); }

// The two position rows commit one pair: x waits here until the y row hands both on.
int32_t committedX = 0;

const ControlLink kRows[] = {
    {ControlKind::Trackbar, IDC_THROW_X, 0, 100, 10, [] { return s().getThrowInPoint()[0]; },
     [](int32_t v) { committedX = v; }},
    {ControlKind::Trackbar, IDC_THROW_Y, 0, 100, 10, [] { return s().getThrowInPoint()[1]; },
     [](int32_t v) {
         const int32_t pair[2] = {committedX, v};
         s().setThrowInPoint(pair);
     }},
    {ControlKind::Check, IDC_THROW_ILLUMINATE, 0, 1, 0, [] { return s().getThrowInPointIllumination(); },
     [](int32_t v) { s().setThrowInPointIllumination(v); }},
};
}  // namespace

const PageTable& throwInPointPage() {
    static const PageTable table = makeTable(kRows);
    return table;
}

}  // namespace SettingsPages
