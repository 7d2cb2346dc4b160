// The real settings dialog under Wine: the frame and its pages created from the templates, driven
// by messages as a user's clicks would send them, with the system dialogs and the desktop replaced
// by fakes. Results are checked as registry bytes, theme files and window states.
#include "ResourceIds.h"
#include "SettingsControlIds.h"
#include "base/Language.h"
#include "settings/SettingsTestSupport.h"
#include "settings/Theme.h"
#include "settings/win32/DialogServices.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"

#include <commctrl.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class FakeServices : public DialogServices {
public:
    std::vector<std::string> messages;  // the captions shown
    int answer = IDYES;
    bool chooseColour(HWND, COLORREF&, COLORREF*) override { return false; }
    bool openPicture(HWND, String&) override { return false; }
    int message(HWND, const char*, const char* caption, UINT) override {
        messages.push_back(caption);
        return answer;
    }
    void openInShell(HWND, const char*) override {}
};

class FakeHost : public SettingsDialogHost {
public:
    std::vector<int> throwInPoint;
    void setShowThrowInPoint(int on) override { throwInPoint.push_back(on); }
};

void loadLanguages() {
    // Other tests of this program leave their own packages behind.
    Language& language = Language::get();
    language.clear();
    language.loadFromResource(IDR_LANGUAGE_GERMAN, language.addLanguage("Deutsch"));
    language.loadFromResource(IDR_LANGUAGE_ENGLISH, language.addLanguage("English"));
    language.loadFromResource(IDR_LANGUAGE_SWEDISH, language.addLanguage("Svenska"));
    language.loadFromResource(IDR_LANGUAGE_HUNGARIAN, language.addLanguage("Hungarian"));
}

std::string windowText(HWND window) { return str(DialogTools::getText(window)); }

class SettingsDialogTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        loadLanguages();
        Language::get().setCurrent(Language::get().findLanguage("English"));
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        DialogServices::use(&services);
        SettingsDialogHost::use(&host);
    }
    void TearDown() override {
        if (frame && IsWindow(frame)) DestroyWindow(frame);
        DialogServices::use(nullptr);
        SettingsDialogHost::use(nullptr);
        SettingsTest::TearDown();
    }
    // The frame, created as the modal dialog creates it but without its own message loop.
    void open() {
        frame = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETTINGS), nullptr,
                                   SettingsDialog::dialogProc, 0);
        ASSERT_NE(frame, nullptr);
    }
    void press(int id) { SendMessageA(frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    HWND page(int index) { return SettingsDialog::getPage(frame, index); }
    void click(int pageIndex, int id) {
        HWND control = GetDlgItem(page(pageIndex), id);
        SendMessageA(control, BM_CLICK, 0, 0);
    }
    void selectTab(int index) {
        HWND tabs = GetDlgItem(frame, IDC_SETTINGS_TABS);
        NMHDR header = {tabs, UINT_PTR(IDC_SETTINGS_TABS), UINT(TCN_SELCHANGING)};
        SendMessageA(frame, WM_NOTIFY, IDC_SETTINGS_TABS, LPARAM(&header));
        SendMessageA(tabs, TCM_SETCURSEL, WPARAM(index), 0);
        header.code = UINT(TCN_SELCHANGE);
        SendMessageA(frame, WM_NOTIFY, IDC_SETTINGS_TABS, LPARAM(&header));
    }
    std::string tabText(int index) {
        char text[128] = {0};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(GetDlgItem(frame, IDC_SETTINGS_TABS), TCM_GETITEMA, WPARAM(index), LPARAM(&item));
        return text;
    }
    void typeThemeName(const char* name) { SetDlgItemTextA(page(SettingsDialog::Themes), IDC_THEMES_NAME, name); }
    int themeLines() { return int(SendDlgItemMessageA(page(SettingsDialog::Themes), IDC_THEMES_LIST, LB_GETCOUNT, 0, 0)); }
    void selectThemeLine(int line) {
        HWND themes = page(SettingsDialog::Themes);
        SendDlgItemMessageA(themes, IDC_THEMES_LIST, LB_SETCURSEL, WPARAM(line), 0);
        SendMessageA(themes, WM_COMMAND, MAKEWPARAM(IDC_THEMES_LIST, LBN_SELCHANGE),
                     LPARAM(GetDlgItem(themes, IDC_THEMES_LIST)));
    }

    FakeServices services;
    FakeHost host;
    HWND frame = nullptr;
};

TEST_F(SettingsDialogTest, ThrowInPointMarkerFollowsItsTabAndTheDialogForgetsItsWindow) {
    open();
    EXPECT_EQ(settings.getDialogWindow(), frame);
    EXPECT_TRUE(IsWindowVisible(page(0)) || !IsWindowVisible(frame));
    selectTab(SettingsDialog::ThrowInPoint);
    EXPECT_TRUE(GetWindowLongA(page(SettingsDialog::ThrowInPoint), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongA(page(0), GWL_STYLE) & WS_VISIBLE);
    selectTab(SettingsDialog::Lighting);
    EXPECT_FALSE(GetWindowLongA(page(SettingsDialog::ThrowInPoint), GWL_STYLE) & WS_VISIBLE);
    // With no tab selected the control answers -1: nothing is shown or hidden, nothing breaks.
    SendDlgItemMessageA(frame, IDC_SETTINGS_TABS, TCM_SETCURSEL, WPARAM(-1), 0);
    selectTab(-1);
    press(IDCANCEL);
    EXPECT_EQ(host.throwInPoint, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(settings.getDialogWindow(), nullptr);
}

TEST_F(SettingsDialogTest, OkStoresTheCameraViewAndCancelRewritesTheStoredBytes) {
    store("FadeInFilenamesDist", le32(250));
    store("TakenInPoint", le32(20) + le32(30));
    restart();
    const char* names[] = {"Shadow", "TakenInPoint", "FadeInFilenamesDist", "DynMousePointer", "Desktop Symbols",
                           "Icon Style", "Ambient", "Lighting Direction", "Lighting Color"};
    std::vector<std::vector<uint8_t>> before;
    open();
    press(IDCANCEL);
    for (const char* name : names) before.push_back(stored(name));
    open();
    press(IDCANCEL);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(stored(names[i]), before[i]) << names[i];
    EXPECT_EQ(stored("TakenInPoint"), le32(20) + le32(30));

    open();
    click(SettingsDialog::General, IDC_GENERAL_CAM_DOWN_LEFT);
    press(IDOK);
    EXPECT_EQ(stored("DefCamTarget"), le32(6));
}

TEST_F(SettingsDialogTest, GeneralPageDisablesTheSensitivityWhileFadingIsOff) {
    store("FadeInFilenames", le32(0));
    restart();
    open();
    HWND general = page(SettingsDialog::General);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(general, IDC_GENERAL_FADE_DISTANCE)));
    click(SettingsDialog::General, IDC_GENERAL_FADE_ACTIVATE);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(general, IDC_GENERAL_FADE_DISTANCE)));
}

TEST_F(SettingsDialogTest, NewThemeWritesItsFileAndRefusesCollidingOrForeignNames) {
    open();
    const int lines = themeLines();
    typeThemeName("Blue");
    SendMessageA(page(SettingsDialog::Themes), WM_COMMAND, IDC_THEMES_NEW, 0);
    const std::string path = themesFolder() + sep() + "Blue.theme";
    {
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        ASSERT_TRUE(file.good());
        EXPECT_EQ(file.tellg(), 116);
    }
    EXPECT_EQ(themeLines(), lines + 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page(SettingsDialog::Themes), IDC_THEMES_REMOVE)));
    EXPECT_TRUE(services.messages.empty());

    for (const char* name : {"blue", "Default", "Cold Iron", "..", "..\\x", "a/b", ""}) {
        services.messages.clear();
        typeThemeName(name);
        SendMessageA(page(SettingsDialog::Themes), WM_COMMAND, IDC_THEMES_NEW, 0);
        EXPECT_EQ(services.messages.size(), 1u) << name;
        EXPECT_EQ(themeLines(), lines + 1) << name;
    }
    EXPECT_EQ(listFolder(themesFolder()), (std::vector<std::string>{"Blue.theme", "Temp/"}));

    // Remove, answered with Yes: the file and its line go.
    selectThemeLine(lines);
    services.answer = IDYES;
    SendMessageA(page(SettingsDialog::Themes), WM_COMMAND, IDC_THEMES_REMOVE, 0);
    EXPECT_EQ(themeLines(), lines);
    EXPECT_EQ(listFolder(themesFolder()), (std::vector<std::string>{"Temp/"}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(SettingsDialog::Themes), IDC_THEMES_LOAD)));
}

TEST_F(SettingsDialogTest, LoadingSunsetShowsItsValuesAndCancelRestoresTheStoredOnes) {
    Settings::Theme sunset("Sunset", 1);
    sunset.setPresetValues(Settings::Theme::Preset::Sunset);
    const uint32_t storedColour = settings.getCurrentTheme()->getLightingColor().value;
    ASSERT_NE(sunset.getLightingColor().value, storedColour);
    open();
    selectThemeLine(2);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(SettingsDialog::Themes), IDC_THEMES_REMOVE)));
    SendMessageA(page(SettingsDialog::Themes), WM_COMMAND, IDC_THEMES_LOAD, 0);
    HWND lighting = page(SettingsDialog::Lighting);
    EXPECT_EQ(uint32_t(GetWindowLongPtrA(GetDlgItem(lighting, IDC_LIGHTING_COLOUR), GWLP_USERDATA)),
              sunset.getLightingColor().value);
    EXPECT_EQ(DialogTools::getTrackbarPos(lighting, IDC_LIGHTING_AMBIENT), sunset.getAmbientLighting());
    // Nothing stored yet; Cancel brings the stored theme back into the scene.
    EXPECT_EQ(settings.getCurrentTheme()->getLightingColor().value, storedColour);
    target.calls.clear();
    press(IDCANCEL);
    EXPECT_EQ(settings.getCurrentTheme()->getLightingColor().value, storedColour);
    char expected[64];
    std::snprintf(expected, sizeof expected, "lightColor %08X", storedColour);
    bool restored = false;
    for (const std::string& call : target.calls) restored |= call.rfind(expected, 0) == 0;
    EXPECT_TRUE(restored);
}

// No language stored yet (a first start): Cancel still goes back to the language the dialog
// opened with.
TEST_F(SettingsDialogTest, SwedishRelabelsTheDialogAndCancelRestoresEnglish) {
    open();
    EXPECT_EQ(tabText(0), "General");
    HWND language = page(SettingsDialog::LanguagePage);
    HWND list = GetDlgItem(language, IDC_LANGUAGE_LIST);
    const LRESULT line = SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Svenska (Swedish)"));
    ASSERT_GE(line, 0);
    SendMessageA(list, CB_SETCURSEL, WPARAM(line), 0);
    SendMessageA(language, WM_COMMAND, MAKEWPARAM(IDC_LANGUAGE_LIST, CBN_SELCHANGE), LPARAM(list));
    EXPECT_EQ(tabText(0), "Allm\xe4nt");
    EXPECT_EQ(windowText(GetDlgItem(page(SettingsDialog::General), IDC_GENERAL_SOUND)), "Ljud");
    EXPECT_EQ(windowText(GetDlgItem(frame, IDCANCEL)), "Avbryt");
    press(IDCANCEL);
    EXPECT_EQ(Language::get().getCurrent(), Language::get().findLanguage("English"));
}

}  // namespace
