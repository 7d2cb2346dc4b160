// The Atmosphere page's controls: the room's look, the repeats of its wall and floor pictures
// and the floor's reflection. The picture paths the page chose are committed by the page itself,
// before these rows, so the atmosphere is applied with its pictures in place.
#include "SettingsControlIds.h"
#include "settings/PageTable.h"
#include "settings/Settings.h"
#include "settings/Theme.h"

namespace SettingsPages {

namespace {
Settings::Theme& theme() { return *Settings::get().getCurrentTheme(); }

const RadioChoice kAtmospheres[] = {
    {IDC_ATMOSPHERE_BLUE_SILENCE, 0}, {IDC_ATMOSPHERE_BRUSHED_METAL, 1}, {IDC_ATMOSPHERE_YELLOW_SOUND, 2},
    {IDC_ATMOSPHERE_GREEN_HAZE, 3},   {IDC_ATMOSPHERE_FAR_OCEAN, 4},     {IDC_ATMOSPHERE_DEEP_FOREST, 5},
    {IDC_ATMOSPHERE_SOFT_WOOD, 6},    {IDC_ATMOSPHERE_BROWN_LEATHER, 7}, {IDC_ATMOSPHERE_USER_DEFINED, 8},
};

const ControlLink kRows[] = {
    {ControlKind::Radio, 0, 0, 0, 0, [] { return theme().getAmbient(); },
     [](int32_t v) { theme().setAmbient(v); }, kAtmospheres, 9},
    {ControlKind::Trackbar, IDC_ATMOSPHERE_REFLECTION, 0, 100, 10, [] { return theme().getSurfaceReflection(); },
     [](int32_t v) { theme().setSurfaceReflection(v); }},
    {ControlKind::Trackbar, IDC_ATMOSPHERE_WALL_REPEAT, 1, 30, 4, [] { return theme().getWallRepeat(); },
     [](int32_t v) { theme().setWallRepeat(v); }},
    {ControlKind::Trackbar, IDC_ATMOSPHERE_FLOOR_REPEAT, 1, 30, 4, [] { return theme().getSurfaceRepeat(); },
     [](int32_t v) { theme().setSurfaceRepeat(v); }},
};
}  // namespace

const PageTable& atmospherePage() {
    static const PageTable table = makeTable(kRows);
    return table;
}

}  // namespace SettingsPages
