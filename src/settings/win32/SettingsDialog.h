// The settings dialog: a frame with a tab control, OK and Cancel, and nine pages, each a modeless
// child dialog with its own procedure (one file per page). The pages preview their changes in the
// running scene; OK commits every page through the settings' setters, Cancel re-applies the stored
// values. The frame keeps the nine page windows in its user data.
#pragma once

#include "base/String.h"
#include "settings/Settings.h"

#include <windows.h>

class SettingsDialog {
public:
    enum { PageCount = 9 };
    // Positions of the pages in the frame's array (and of their tabs).
    enum Page {
        General, Wallpaper, Lighting, ThrowInPoint, Selection, DesktopIcons, Atmosphere, Themes,
        LanguagePage
    };

    static INT_PTR CALLBACK dialogProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam);
    static void refreshTexts(HWND frame);
    // Stores the state of every page through the setters, as OK does.
    static void commit(HWND frame);
    // A page of the frame, or null (also for an index outside 0..8).
    static HWND getPage(HWND frame, int index);

    static INT_PTR CALLBACK generalPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK wallpaperPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK lightingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK throwInPointPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK selectionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK desktopIconsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK atmospherePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK themesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK languagePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

    // An owner-drawn colour button: the colour (ColorARGB bits kept in the button's user data)
    // inside a raised edge, sunken while pressed. Returns TRUE.
    static BOOL drawColorButton(const DRAWITEMSTRUCT* item, uint32_t argb);
    // The colour dialog for a colour button; on confirm the button takes the colour (alpha 255)
    // and is redrawn. custom holds the page's 16 custom colours.
    static bool chooseButtonColour(HWND page, int id, COLORREF* custom);

    // Themes page.
    static void fillThemeList(HWND page, HWND list);
    static Settings::Theme* getSelectedTheme(HWND list);
    static void updateThemeButtons(HWND page, HWND list);

    // The pictures the Icons and Atmosphere pages show (set from the theme when the pages
    // initialise, replaced by the file dialog); the commit stores them.
    struct Pictures {
        String iconTexture;
        String wall;
        String floor;
        int iconReflection = 0;  // the strength the Icons page last gave the material
    };
    static Pictures& pictures();
};
