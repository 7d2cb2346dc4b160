// The settings store: defaults, the registry values with their byte layouts, the setters and the
// folders of the theme files.
#include "settings/Settings.h"

#include "base/Log.h"
#include "settings/FileOps.h"
#include "settings/SettingsTarget.h"
#include "settings/Theme.h"
#include "settings/ValueBytes.h"

namespace {

// Keeps the preferences in memory and mirrors them in the registry. Construction sets only
// defaults and folder paths; readFromRegistry then remembers the key, lays the stored values that
// pass their checks over fresh defaults and ends with init. The setters change a field, write it
// under the remembered key and, where the running program is affected, pass it to SettingsTarget.
// That key is null until readFromRegistry has run, so the read has to come before any setter whose
// value should last.
const char* const kAutostartName = "Veldana";

// A stored value outside the range the program itself writes keeps the default, so damaged or
// foreign registry data never reaches the running program.
void readChecked(const char* valueName, int32_t& field, int32_t low, int32_t high,
                 Registry::Key key) {
    uint32_t raw = 0;
    if (!ValueBytes::readInt(valueName, raw, key)) return;
    const int32_t value = int32_t(raw);
    // The field is assigned only after this test, so on every early return it still holds what
    // setDefaults gave it.
    if (value < low || value > high) {
        Log::info("Stored value [%s] %i is out of range, the default %i stays.", valueName, value,
                  field);
        return;
    }
    field = value;
}

// A switch is stored as 0 or 1 by its check box; anything else keeps the default.
void readFlag(const char* valueName, int32_t& field, Registry::Key key) {
    readChecked(valueName, field, 0, 1, key);
}

}  // namespace

Settings& Settings::get() {
    static Settings settings;
    return settings;
}

// The theme is allocated in the initialiser because setDefaults assigns through currentTheme and
// needs an object there.
Settings::Settings() : currentTheme(new Theme("Current", 0)) {
    setDefaults();
    String program;
    getProgramDirectory(program);
    const char separator[2] = {FileOps::separator(), 0};
    // Nothing is put between the two parts, so the program directory must already end in a
    // separator. themesDirectory itself has no trailing separator, while tempDirectory has one.
    themesDirectory = program + "Themes";
    tempDirectory = themesDirectory + separator + "Temp" + separator;
}

Settings::~Settings() {
    freeThemes();
    delete currentTheme;
}

// Resets the current theme by assigning into the existing object, so pointers handed out by
// getCurrentTheme stay valid.
void Settings::setDefaults() {
    activateWallpaper = 1;
    wallpaperWaitingTime = 6;
    shadow = 1;
    throwInPointIllumination = 0;
    throwInPoint[0] = 70;
    throwInPoint[1] = 65;
    fadeInFilenames = 1;
    dynMousePointer = 1;
    fadeInFilenamesDist = 150;
    showNewVersion = 1;
    for (int32_t& symbol : desktopSymbols) symbol = 0;
    defCamTarget = 1;
    sound = 1;
    *currentTheme = Theme("Current", 0);
}

void Settings::readFromRegistry(Registry::Key key) {
    Log::enter("Settings", "readFromRegistry");
    // Set before anything is read, because readDesktopSymbols and the later writes use the member
    // and not the parameter.
    registryKey = key;
    setDefaults();
    readFlag("Activate Wallpaper", activateWallpaper, key);
    readChecked("Wallpaper Waiting Time", wallpaperWaitingTime, 1, 999, key);
    readFlag("Shadow", shadow, key);

    uint8_t pair[8];
    if (Registry::readValue("TakenInPoint", pair, 8, key) == 8) {
        const int32_t x = int32_t(ValueBytes::get(pair)), y = int32_t(ValueBytes::get(pair + 4));
        // Both halves are checked before either is assigned: a stored pair of 40 and 130 leaves 70
        // and 65 in place, not a mix of old and new.
        if (x >= 0 && x <= 100 && y >= 0 && y <= 100) {
            throwInPoint[0] = x;
            throwInPoint[1] = y;
        } else {
            Log::info("Stored value [TakenInPoint] (%i, %i) is out of range, the default stays.", x,
                      y);
        }
    }

    readFlag("TakenInPoint Illumination", throwInPointIllumination, key);
    readFlag("FadeInFilenames", fadeInFilenames, key);
    readChecked("FadeInFilenamesDist", fadeInFilenamesDist, 50, 400, key);
    readFlag("DynMousePointer", dynMousePointer, key);
    readFlag("ShowNewVersion", showNewVersion, key);
    readDesktopSymbols();

    // The camera views are 1 and 3 to 7; 2 is the idle view and never a default.
    const int32_t view = defCamTarget;
    // The range test covers one unbroken span, so a stored 2 passes it. The default saved in view
    // is what the next test puts back.
    readChecked("DefCamTarget", defCamTarget, 1, 7, key);
    if (defCamTarget == 2) {
        Log::info("Stored value [DefCamTarget] 2 is out of range, the default stays.");
        defCamTarget = view;
    }

    readFlag("Sound", sound, key);
    // Has to follow setDefaults, which replaces the current theme's contents; init then reads that
    // theme's stored values over them.
    init();
    Log::leave();
}

void Settings::init() {
    // The Temp folder lies inside this one and makeFolder creates a single level, so the outer
    // folder comes first. The results are ignored because an existing folder is normal.
    FileOps::makeFolder(themesDirectory);
    FileOps::makeFolder(tempDirectory);
    currentTheme->readFromRegistry();
    buildThemeList();
}


void Settings::writeInt(const char* valueName, int32_t value) {
    // The cast keeps the bit pattern, so a negative value comes back unchanged when readChecked
    // casts it to int32_t.
    ValueBytes::writeInt(valueName, uint32_t(value), registryKey);
}

void Settings::setActivateWallpaper(int32_t value) {
    activateWallpaper = value;
    writeInt("Activate Wallpaper", value);
}

void Settings::setWallpaperWaitingTime(int32_t value) {
    wallpaperWaitingTime = value;
    writeInt("Wallpaper Waiting Time", value);
}

void Settings::setShadow(int32_t value) {
    shadow = value;
    writeInt("Shadow", value);
    // The switch doubles as the strength: 1 is applied as 1.0 and 0 as 0.0.
    SettingsTarget::current().setShadowStrength(float(value));
}

void Settings::setThrowInPoint(const int32_t* pair) {
    if (!pair) return;
    // The pair may be the array getThrowInPoint hands out, already edited in place. Copying it
    // onto itself changes nothing, and the call then just stores and applies it.
    throwInPoint[0] = pair[0];
    throwInPoint[1] = pair[1];
    uint8_t bytes[8];
    // x goes into bytes 0 to 3 and y into bytes 4 to 7, the layout readFromRegistry expects.
    ValueBytes::put(bytes, uint32_t(throwInPoint[0]));
    ValueBytes::put(bytes + 4, uint32_t(throwInPoint[1]));
    Registry::writeBinary("TakenInPoint", bytes, 8, registryKey);
    SettingsTarget::current().updateThrowInPoint(throwInPoint[0], throwInPoint[1]);
}

void Settings::setThrowInPointIllumination(int32_t value) {
    throwInPointIllumination = value;
    writeInt("TakenInPoint Illumination", value);
    SettingsTarget::current().setThrowInPointLightEnabled(value);
}

void Settings::setFadeInFilenames(int32_t value) {
    fadeInFilenames = value;
    writeInt("FadeInFilenames", value);
    SettingsTarget::current().setFadeInFilenames(value);
}

// Like the other setters, this takes the value unchecked, so callers must stay within the limits
// used for reading, here 50 to 400. A 450 would be stored and applied now, but the next read would
// fall back to 150.
void Settings::setFadeInFilenamesDist(int32_t value) {
    fadeInFilenamesDist = value;
    writeInt("FadeInFilenamesDist", value);
    SettingsTarget::current().setFadeDistance(float(value));
}

void Settings::setDynMousePointer(int32_t value) {
    dynMousePointer = value;
    writeInt("DynMousePointer", value);
    SettingsTarget::current().setDynamicPointer(value);
}

void Settings::setShowNewVersion(int32_t value) {
    showNewVersion = value;
    writeInt("ShowNewVersion", value);
}

void Settings::setDefCamTarget(int32_t value) {
    defCamTarget = value;
    writeInt("DefCamTarget", value);
    SettingsTarget::current().setView(value, 1);
}

void Settings::setSound(int32_t value) {
    sound = value;
    writeInt("Sound", value);
    SettingsTarget::current().setAudioEnabled(value);
}

void Settings::readDesktopSymbols() {
    // Without a stored value the defaults come back, so the dialog's Cancel also undoes its
    // in-place edits on a first start.
    uint8_t bytes[16] = {0};
    Registry::readValue("Desktop Symbols", bytes, 16, registryKey);
    // Decoding into a local array leaves desktopSymbols alone until all four values are settled: a
    // stored 1, 1, 7, 0 ends as four zeros and not as a partly accepted record.
    int32_t flags[4];
    for (int i = 0; i < 4; ++i) {
        flags[i] = int32_t(ValueBytes::get(bytes + 4 * i));
        // Four check boxes: a value that is neither 0 nor 1 makes the whole record suspect.
        if (flags[i] != 0 && flags[i] != 1) {
            Log::info("Stored value [Desktop Symbols] holds %i, the defaults stay.", flags[i]);
            for (int32_t& flag : flags) flag = 0;
            break;
        }
    }
    for (int i = 0; i < 4; ++i) desktopSymbols[i] = flags[i];
}

// The dialog edits the array through getDesktopSymbols, so there is no value to pass in; this only
// stores what the array holds now.
void Settings::writeDesktopSymbols() {
    uint8_t bytes[16];
    for (int i = 0; i < 4; ++i) ValueBytes::put(bytes + 4 * i, uint32_t(desktopSymbols[i]));
    Registry::writeBinary("Desktop Symbols", bytes, 16, registryKey);
}

// No field caches this state: each call asks Registry, so resetting the defaults does not affect
// it.
bool Settings::isAutostart() const { return Registry::isAutostart(kAutostartName); }

void Settings::setAutostart(bool on) { Registry::setAutostart(kAutostartName, on); }
