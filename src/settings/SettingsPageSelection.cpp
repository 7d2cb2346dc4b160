// The Selection page's controls: the four colours of the icon highlight, the label background
// and the lasso. The theme keeps the stored alphas; only red, green and blue are committed.
#include "SettingsControlIds.h"
#include "settings/PageTable.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

namespace SettingsPages {

namespace {
Settings::Theme& theme() { return *Settings::get().getCurrentTheme(); }

ColorARGB colour(int32_t bits) {
    ColorARGB c;
    c.value = uint32_t(bits);
    return c;
}

const ControlLink kRows[] = {
    {ControlKind::Colour, IDC_SELECTION_ICON, 0, 0, 0, [] { return int32_t(theme().getIconSelColor().value); },
     [](int32_t v) { theme().setIconSelColor(colour(v)); }},
    {ControlKind::Colour, IDC_SELECTION_TEXT, 0, 0, 0,
     [] { return int32_t(theme().getIconTextSelColor().value); },
     [](int32_t v) { theme().setIconTextSelColor(colour(v)); }},
    {ControlKind::Colour, IDC_SELECTION_FILL, 0, 0, 0,
     [] { return int32_t(theme().getLariatFillColor().value); },
     [](int32_t v) { theme().setLariatFillColor(colour(v)); }},
    {ControlKind::Colour, IDC_SELECTION_BORDER, 0, 0, 0,
     [] { return int32_t(theme().getLariatBorderColor().value); },
     [](int32_t v) { theme().setLariatBorderColor(colour(v)); }},
};
}  // namespace

const PageTable& selectionPage() {
    static const PageTable table = makeTable(kRows);
    return table;
}

}  // namespace SettingsPages
