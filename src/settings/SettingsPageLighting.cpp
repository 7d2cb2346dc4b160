// The Lighting page's controls: the direction preset and the user's two angles, the light colour,
// the environment brightness and the shadow flag.
#include "SettingsControlIds.h"
#include "settings/PageTable.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

namespace SettingsPages {

namespace {
Settings& s() { return Settings::get(); }
Settings::Theme& theme() { return *Settings::get().getCurrentTheme(); }

const RadioChoice kDirections[] = {
    {IDC_LIGHTING_AHEAD_LEFT, 0},
    {IDC_LIGHTING_UP_RIGHT, 1},
    {IDC_LIGHTING_BEHIND_ABOVE, 2},
    {IDC_LIGHTING_USER_DEFINED, 3},
};

// The two angle rows commit one pair: the horizontal row keeps its value here and the vertical
// row, which follows it, hands both to the theme.
uint16_t committedHorizontal = 0;

const ControlLink kRows[] = {
    {ControlKind::Radio, 0, 0, 0, 0, [] { return theme().getLightingDirection(); },
     [](int32_t v) { theme().setLightingDirection(v); }, kDirections, 4, false, 0},
    {ControlKind::Trackbar, IDC_LIGHTING_HORIZONTAL, 0, 360, 60,
     [] { return int32_t(theme().getUserLightingDirection().horizontal); },
     [](int32_t v) { committedHorizontal = uint16_t(v); }},
    {ControlKind::Trackbar, IDC_LIGHTING_VERTICAL, 20, 89, 15,
     [] { return int32_t(theme().getUserLightingDirection().vertical); },
     [](int32_t v) { theme().setUserLightingDirection(AnglePair(committedHorizontal, uint16_t(v))); }},
    {ControlKind::Colour, IDC_LIGHTING_COLOUR, 0, 0, 0,
     [] { return int32_t(theme().getLightingColor().value); },
     [](int32_t v) {
         ColorARGB colour;
         colour.value = uint32_t(v);
         theme().setLightingColor(colour);
     }},
    {ControlKind::Trackbar, IDC_LIGHTING_AMBIENT, 0, 100, 10, [] { return theme().getAmbientLighting(); },
     [](int32_t v) { theme().setAmbientLighting(v); }},
    {ControlKind::Check, IDC_LIGHTING_SHADOW, 0, 1, 0, [] { return s().getShadow(); },
     [](int32_t v) { s().setShadow(v); }},
};
}  // namespace

const PageTable& lightingPage() {
    static const PageTable table = makeTable(kRows);
    return table;
}

}  // namespace SettingsPages
