// The General page's controls: program behaviour, label fading and the default camera view.
#include "SettingsControlIds.h"
#include "settings/PageTable.h"
#include "settings/Settings.h"

namespace SettingsPages {

namespace {
// Binds the page's controls to the program's settings through rows of getter and setter lambdas
// that capture nothing and look the Settings object up again at each call. The rows do no work by
// themselves: a setting is read or changed when code using the table calls a row's lambda.
// generalPage() has makeTable build the table on its first call and returns that same table
// afterwards.
Settings& s() { return Settings::get(); }

// Camera view numbers; 2 is the idle view and never a default.
const RadioChoice kCameras[] = {
    {IDC_GENERAL_CAM_DEFAULT, 1},         {IDC_GENERAL_CAM_ABOVE, 3},
    {IDC_GENERAL_CAM_DOWN_HALF_LEFT, 4},  {IDC_GENERAL_CAM_DOWN_HALF_RIGHT, 5},
    {IDC_GENERAL_CAM_DOWN_LEFT, 6},       {IDC_GENERAL_CAM_DOWN_RIGHT, 7},
};

// The radio row carries no control id, since its buttons are listed in kCameras. The 6 at its end
// is that array's entry count, so it must change along with the array.
const ControlLink kRows[] = {
    {ControlKind::Check, IDC_GENERAL_AUTOSTART, 0, 1, 0, [] { return int32_t(s().isAutostart()); },
     [](int32_t v) { s().setAutostart(v != 0); }},
    {ControlKind::Check, IDC_GENERAL_UPDATE_INFO, 0, 1, 0, [] { return s().getShowNewVersion(); },
     [](int32_t v) { s().setShowNewVersion(v); }},
    {ControlKind::Check, IDC_GENERAL_SOUND, 0, 1, 0, [] { return s().getSound(); },
     [](int32_t v) { s().setSound(v); }},
    {ControlKind::Check, IDC_GENERAL_DYNAMIC_POINTER, 0, 1, 0, [] { return s().getDynMousePointer(); },
     [](int32_t v) { s().setDynMousePointer(v); }},
    {ControlKind::Check, IDC_GENERAL_FADE_ACTIVATE, 0, 1, 0, [] { return s().getFadeInFilenames(); },
     [](int32_t v) { s().setFadeInFilenames(v); }},
    {ControlKind::Trackbar, IDC_GENERAL_FADE_DISTANCE, 50, 400, 50,
     [] { return s().getFadeInFilenamesDist(); }, [](int32_t v) { s().setFadeInFilenamesDist(v); }},
    {ControlKind::Radio, 0, 0, 0, 0, [] { return s().getDefCamTarget(); },
     [](int32_t v) { s().setDefCamTarget(v); }, kCameras, 6},
};
}  // namespace

const PageTable& generalPage() {
    static const PageTable table = makeTable(kRows);
    return table;
}

}  // namespace SettingsPages
