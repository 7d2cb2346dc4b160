// The user's preferences: a dozen plain values kept in the program's registry key, the current
// appearance (a Settings::Theme named "Current"), the two folders of the theme files and the list
// of known themes. One object, reached through Settings::get; every subsystem reads its values
// through the getters, and each setter stores the value, writes it to the registry at once and
// applies it to the running program through SettingsTarget::current().
//
// Start-up order: Settings::get builds the object with the defaults only and touches neither the
// registry nor the disk, so it may be reached at any time. The values are read by
// Settings::readFromRegistry, which the application calls once it has opened (or created) the
// program's registry key; nothing therefore depends on the order of static construction.
#pragma once

#include "base/List.h"
#include "base/Registry.h"
#include "base/String.h"

#include <cstdint>

class Settings {
public:
    class Theme;

    static Settings& get();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Every value back to its default, then the stored values of the key read over them (a
    // missing, wrongly sized or out-of-range value keeps its default); then init(). A null key
    // leaves the defaults, and every later write does nothing.
    void readFromRegistry(Registry::Key key);
    Registry::Key getRegistryKey() const { return registryKey; }

    int32_t getActivateWallpaper() const { return activateWallpaper; }
    int32_t getWallpaperWaitingTime() const { return wallpaperWaitingTime; }
    int32_t getShadow() const { return shadow; }
    int32_t getThrowInPointIllumination() const { return throwInPointIllumination; }
    // x then y, percent; the settings dialog changes the pair in place.
    int32_t* getThrowInPoint() { return throwInPoint; }
    int32_t getFadeInFilenames() const { return fadeInFilenames; }
    int32_t getDynMousePointer() const { return dynMousePointer; }
    int32_t getFadeInFilenamesDist() const { return fadeInFilenamesDist; }
    int32_t getShowNewVersion() const { return showNewVersion; }
    // My Computer, Internet Explorer, Network, My Documents; changed in place by the dialog.
    int32_t* getDesktopSymbols() { return desktopSymbols; }
    int32_t getDefCamTarget() const { return defCamTarget; }
    int32_t getSound() const { return sound; }

    // Each stores the value, writes it (even when unchanged), then applies it.
    void setActivateWallpaper(int32_t value);
    void setWallpaperWaitingTime(int32_t value);
    void setShadow(int32_t value);
    void setThrowInPoint(const int32_t* pair);
    void setThrowInPointIllumination(int32_t value);
    void setFadeInFilenames(int32_t value);
    void setFadeInFilenamesDist(int32_t value);
    void setDynMousePointer(int32_t value);
    void setShowNewVersion(int32_t value);
    void setDefCamTarget(int32_t value);
    void setSound(int32_t value);
    void readDesktopSymbols();
    void writeDesktopSymbols();

    // Windows only: runs the settings dialog modally, owned by the desktop's main window; while
    // it is open, brings it to the front instead of opening a second one.
    void showDialog();
    // The settings dialog's frame while it is open, else null (a window handle).
    void* getDialogWindow() const { return dialogWindow; }
    void setDialogWindow(void* window) { dialogWindow = window; }

    // The autostart entry "Veldana" under the user's Run key.
    bool isAutostart() const;
    void setAutostart(bool on);

    Theme* getCurrentTheme() { return currentTheme; }
    String getThemesDirectory() const { return themesDirectory; }
    String getTempDirectory() const { return tempDirectory; }
    List<Theme*>& getThemes() { return themes; }

    // Creates the two theme folders, reads the current theme's registry values and builds the
    // theme list.
    void init();
    // The list anew: "_DEF_", "Cold Iron", "Sunset", then one unread theme per ".theme" file of
    // the Themes folder, in the listing's order.
    void buildThemeList();
    void freeThemes();
    // The first listed theme of exactly this name (case-sensitive), or null. A theme file may
    // carry a built-in's name ("Sunset.theme"), and the built-in comes first: this answers
    // whether a name is taken; a listed theme is reached by its position (themeAt).
    Theme* findTheme(const String& name) const;
    // The theme at this position of the list (line i of the themes page shows theme i), or null.
    Theme* themeAt(int index) const;

private:
    Settings();
    void setDefaults();
    void writeInt(const char* valueName, int32_t value);

    int32_t activateWallpaper;
    int32_t wallpaperWaitingTime;
    int32_t shadow;
    int32_t throwInPointIllumination;
    int32_t throwInPoint[2];
    int32_t fadeInFilenames;
    int32_t dynMousePointer;
    int32_t fadeInFilenamesDist;
    int32_t showNewVersion;
    int32_t desktopSymbols[4];
    int32_t defCamTarget;
    int32_t sound;
    Theme* currentTheme;  // owned; "Current"
    String themesDirectory;
    String tempDirectory;
    List<Theme*> themes;

    Registry::Key registryKey = nullptr;
    void* dialogWindow = nullptr;
};
