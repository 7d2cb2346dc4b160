// The Wallpaper page's controls: the idle view's waiting time and whether it starts at all.
#include "SettingsControlIds.h"
#include "settings/PageTable.h"
#include "settings/Settings.h"

namespace SettingsPages {

namespace {
Settings& s() { return Settings::get(); }

const ControlLink kRows[] = {
    {ControlKind::SpinEdit, IDC_WALLPAPER_TIME, 1, 999, 1, [] { return s().getWallpaperWaitingTime(); },
     [](int32_t v) { s().setWallpaperWaitingTime(v); }},
    {ControlKind::Check, IDC_WALLPAPER_ACTIVATE, 0, 1, 0, [] { return s().getActivateWallpaper(); },
     [](int32_t v) { s().setActivateWallpaper(v); }},
};
}  // namespace

const PageTable& wallpaperPage() {
    static const PageTable table = makeTable(kRows);
    return table;
}

}  // namespace SettingsPages
