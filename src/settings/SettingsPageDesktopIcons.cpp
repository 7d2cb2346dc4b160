// The Icons page's controls: which special items appear and the icons' surface style. The four
// check boxes edit the settings' array in place (the commit writes it, Cancel reads it back);
// the reflection trackbar only shows its value, as Apply previews it on the icon material and the
// commit takes the material's strength.
#include "SettingsControlIds.h"
#include "settings/PageTable.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

namespace SettingsPages {

namespace {
Settings& s() { return Settings::get(); }
Settings::Theme& theme() { return *Settings::get().getCurrentTheme(); }

const RadioChoice kStyles[] = {
    {IDC_ICONS_METAL, 0},       {IDC_ICONS_WOOD, 1},         {IDC_ICONS_ULTRAVIOLET, 2},
    {IDC_ICONS_BLACK_GLASS, 4}, {IDC_ICONS_USER_DEFINED, 3},
};

// The array holds My Computer, Internet Explorer, Network, My Documents in this order.
const ControlLink kRows[] = {
    {ControlKind::Check, IDC_ICONS_MY_DOCUMENTS, 0, 1, 0, [] { return s().getDesktopSymbols()[3]; },
     [](int32_t v) { s().getDesktopSymbols()[3] = v; }},
    {ControlKind::Check, IDC_ICONS_MY_COMPUTER, 0, 1, 0, [] { return s().getDesktopSymbols()[0]; },
     [](int32_t v) { s().getDesktopSymbols()[0] = v; }},
    {ControlKind::Check, IDC_ICONS_NETWORK, 0, 1, 0, [] { return s().getDesktopSymbols()[2]; },
     [](int32_t v) { s().getDesktopSymbols()[2] = v; }},
    {ControlKind::Check, IDC_ICONS_INTERNET, 0, 1, 0, [] { return s().getDesktopSymbols()[1]; },
     [](int32_t v) { s().getDesktopSymbols()[1] = v; }},
    {ControlKind::Radio, 0, 0, 0, 0, [] { return theme().getIconStyle(); },
     [](int32_t v) { theme().setIconStyle(v); }, kStyles, 5},
    {ControlKind::Trackbar, IDC_ICONS_REFLECTION, 0, 100, 10, [] { return theme().getIconReflection(); },
     nullptr},
};
}  // namespace

const PageTable& desktopIconsPage() {
    static const PageTable table = makeTable(kRows);
    return table;
}

}  // namespace SettingsPages
