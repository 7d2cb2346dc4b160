// The real settings dialog under Wine: the frame and its pages created from the templates, driven
// by messages as a user's clicks would send them, with the system dialogs and the desktop replaced
// by fakes. Results are checked as registry bytes, theme files and window states.
#include "ResourceIds.h"
#include "SettingsControlIds.h"
#include "base/Color.h"
#include "base/Language.h"
#include "base/TestFiles.h"
#include "settings/SettingsTestSupport.h"
#include "settings/Theme.h"
#include "settings/win32/DialogServices.h"
#include "settings/win32/DialogTools.h"
#include "settings/win32/SettingsDialog.h"
#include "settings/win32/SettingsDialogHost.h"
#include "WindowPicture.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Answers at once where the real dialogs would wait for a user. A message box returns the preset
// answer and leaves its caption behind, so a test can count the boxes and choose Yes or No
// beforehand. With an empty picture, openPicture acts like a cancelled dialog: it returns false
// and leaves path untouched.
class FakeServices : public DialogServices {
public:
    std::vector<std::string> messages;  // the captions shown
    int answer = IDYES;
    std::string picture;  // the file the open dialog answers; none when empty
    bool chooseColour(HWND, COLORREF&, COLORREF*) override { return false; }
    bool openPicture(HWND, String& path) override {
        if (picture.empty()) return false;
        path = String(picture.c_str());
        return true;
    }
    int message(HWND, const char*, const char* caption, UINT) override {
        messages.push_back(caption);
        return answer;
    }
    void openInShell(HWND, const char*) override {}
    void openAddress(const char*) override {}
};

class FakeHost : public SettingsDialogHost {
public:
    std::vector<int> throwInPoint;
    void setShowThrowInPoint(int on) override { throwInPoint.push_back(on); }
    // The shell's names as the program keeps them: UTF-8.
    String specialItemName(int item) override {
        const char* names[] = {"Poste de travail", "Internet Explorer", "Favoris r\xc3\xa9seau", "\xce\x88\xce\xb3\xce\xb3\xcf\x81\xce\xb1\xcf\x86\xce\xb1"};
        return item >= 0 && item < 4 ? String(names[item]) : String();
    }
};

// The tests look the packages up again by exactly these names. Three are in their own language,
// but the last is "Hungarian", so a changed name here must be changed in the lookups too.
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
        // The dialog templates can only be created once the window classes of their controls are
        // registered; these two flags cover the tab control and the trackbars.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        DialogServices::use(&services);
        SettingsDialogHost::use(&host);
    }
    void TearDown() override {
        // The frame goes first, while the fakes are still installed, and the base fixture is taken
        // down last. A test that never opened the dialog, or whose window is already gone, skips
        // this step.
        if (frame && IsWindow(frame)) DestroyWindow(frame);
        DialogServices::use(nullptr);
        SettingsDialogHost::use(nullptr);
        SettingsTest::TearDown();
    }
    // The frame, created as the modal dialog creates it but without its own message loop.
    void open() {
        // Unlike a modal call this returns as soon as the frame exists, so the test can drive it
        // with SendMessageA and look at the result after each step.
        frame = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETTINGS), nullptr,
                                   SettingsDialog::dialogProc, 0);
        ASSERT_NE(frame, nullptr);
    }
    // Sends only the command, with no control handle, and returns when the frame has handled it.
    void press(int id) { SendMessageA(frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    HWND page(int index) { return SettingsDialog::getPage(frame, index); }
    // BM_CLICK makes the button itself act as if clicked: it changes its own check state where it
    // has one and then notifies its page. A bare WM_COMMAND, as press() sends, would leave that
    // state as it was.
    void click(int pageIndex, int id) {
        HWND control = GetDlgItem(page(pageIndex), id);
        SendMessageA(control, BM_CLICK, 0, 0);
    }
    // TCM_SETCURSEL sends no notifications, so both are sent by hand in the order of a user's
    // click: TCN_SELCHANGING while the old tab is still selected, TCN_SELCHANGE once the new one
    // is. Swapping them would make the frame see the wrong tab in each.
    void selectTab(int index) {
        HWND tabs = GetDlgItem(frame, IDC_SETTINGS_TABS);
        NMHDR header = {tabs, UINT_PTR(IDC_SETTINGS_TABS), UINT(TCN_SELCHANGING)};
        SendMessageA(frame, WM_NOTIFY, IDC_SETTINGS_TABS, LPARAM(&header));
        SendMessageA(tabs, TCM_SETCURSEL, WPARAM(index), 0);
        header.code = UINT(TCN_SELCHANGE);
        SendMessageA(frame, WM_NOTIFY, IDC_SETTINGS_TABS, LPARAM(&header));
    }
    // The control copies the label into the buffer given here, at most cchTextMax characters. The
    // buffer starts zeroed, so a tab that does not exist gives an empty string.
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
    // LB_SETCURSEL does not notify the parent, so LBN_SELCHANGE follows by hand; without it the
    // page would not learn of the new selection. Lines count from 0.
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
    // A child of a hidden frame never counts as visible, so the first page is only checked when
    // the frame itself is shown. The checks below read the page's own WS_VISIBLE bit, which does
    // not depend on the frame.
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
    // The marker is turned on exactly once, and each of the three later calls turns it off, the
    // last value being 0 when the dialog has closed.
    EXPECT_EQ(host.throwInPoint, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(settings.getDialogWindow(), nullptr);
}

TEST_F(SettingsDialogTest, OkStoresTheCameraViewAndCancelRewritesTheStoredBytes) {
    store("FadeInFilenamesDist", le32(250));
    // Two 32-bit values in a row, low byte first: 14 00 00 00 for 20, then 1E 00 00 00 for 30.
    store("TakenInPoint", le32(20) + le32(30));
    restart();
    const char* names[] = {"Shadow", "TakenInPoint", "FadeInFilenamesDist", "DynMousePointer", "Desktop Symbols",
                           "Icon Style", "Ambient", "Lighting Direction", "Lighting Color"};
    std::vector<std::vector<uint8_t>> before;
    open();
    press(IDCANCEL);
    // The baseline is read after the first Cancel, and a second open and Cancel must reproduce it.
    // That way names without a value set by this test need no expected bytes. The order follows
    // names, so before[i] belongs to names[i].
    for (const char* name : names) before.push_back(stored(name));
    open();
    press(IDCANCEL);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(stored(names[i]), before[i]) << names[i];
    // The loop only compares the two rounds with each other; this shows that the first Cancel kept
    // the original bytes too.
    EXPECT_EQ(stored("TakenInPoint"), le32(20) + le32(30));

    open();
    // The click changes the page and OK writes the choice, here as 06 00 00 00.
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
    // Fading was stored as 0, so one click turns it on. The field must follow at once, without OK.
    click(SettingsDialog::General, IDC_GENERAL_FADE_ACTIVATE);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(general, IDC_GENERAL_FADE_DISTANCE)));
}

TEST_F(SettingsDialogTest, IconsPageShowsTheSpecialItemsNamesOutsideTheCodePage) {
    open();
    HWND icons = page(SettingsDialog::DesktopIcons);
    const struct {
        int id;
        const wchar_t* shown;
    } boxes[] = {{IDC_ICONS_MY_COMPUTER, L"Poste de travail"},
                 {IDC_ICONS_NETWORK, L"Favoris r\u00e9seau"},
                 {IDC_ICONS_MY_DOCUMENTS, L"\u0388\u03b3\u03b3\u03c1\u03b1\u03c6\u03b1"}};
    for (const auto& box : boxes) {
        wchar_t text[64] = {};
        GetDlgItemTextW(icons, box.id, text, 64);
        EXPECT_EQ(std::wstring(text), std::wstring(box.shown)) << "control " << box.id;
    }
}

TEST_F(SettingsDialogTest, NewRefusesCollidingOrForeignNamesThenSaveAndRemoveTheFile) {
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

    // Save, answered with Yes: the dialog is stored and the file takes the stored appearance.
    selectThemeLine(lines);
    const Settings::Theme unread(String(path.c_str()));
    const int direction = settings.getCurrentTheme()->getLightingDirection();
    ASSERT_NE(unread.getLightingDirection(), direction);
    services.messages.clear();
    SendMessageA(page(SettingsDialog::Themes), WM_COMMAND, IDC_THEMES_SAVE, 0);
    EXPECT_EQ(services.messages.size(), 2u);  // the question, then the saved message
    Settings::Theme written(String(path.c_str()));
    written.loadFromFile();
    EXPECT_EQ(written.getLightingDirection(), direction);

    // Remove, answered with Yes: the file and its line go.
    services.answer = IDYES;
    SendMessageA(page(SettingsDialog::Themes), WM_COMMAND, IDC_THEMES_REMOVE, 0);
    EXPECT_EQ(themeLines(), lines);
    EXPECT_EQ(listFolder(themesFolder()), (std::vector<std::string>{"Temp/"}));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(SettingsDialog::Themes), IDC_THEMES_LOAD)));
}

TEST_F(SettingsDialogTest, LoadingSunsetShowsItsValuesAndCancelRestoresTheStoredOnes) {
    // A separate theme with the same preset supplies the expected values, so no colour is written
    // out in the test.
    Settings::Theme sunset("Sunset", 1);
    sunset.setPresetValues(Settings::Theme::Preset::Sunset);
    const uint32_t storedColour = settings.getCurrentTheme()->getLightingColor().value;
    // If both colours were equal, the checks below could not tell the loaded theme from the stored
    // one.
    ASSERT_NE(sunset.getLightingColor().value, storedColour);
    open();
    selectThemeLine(2);
    // A preset can be loaded but not removed.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(SettingsDialog::Themes), IDC_THEMES_REMOVE)));
    SendMessageA(page(SettingsDialog::Themes), WM_COMMAND, IDC_THEMES_LOAD, 0);
    HWND lighting = page(SettingsDialog::Lighting);
    // The colour button keeps its ARGB value in the window's user data, so it can be read without
    // painting.
    EXPECT_EQ(uint32_t(GetWindowLongPtrA(GetDlgItem(lighting, IDC_LIGHTING_COLOUR), GWLP_USERDATA)),
              sunset.getLightingColor().value);
    EXPECT_EQ(DialogTools::getTrackbarPos(lighting, IDC_LIGHTING_AMBIENT), sunset.getAmbientLighting());
    // Nothing stored yet; Cancel brings the stored theme back into the scene.
    EXPECT_EQ(settings.getCurrentTheme()->getLightingColor().value, storedColour);
    // From here on the record holds only what Cancel does.
    target.calls.clear();
    press(IDCANCEL);
    EXPECT_EQ(settings.getCurrentTheme()->getLightingColor().value, storedColour);
    char expected[64];
    std::snprintf(expected, sizeof expected, "lightColor %08X", storedColour);
    bool restored = false;
    // Compares only the start of each call, because more values may follow the colour. A colour of
    // FF1080F0 is looked for as "lightColor FF1080F0".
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
    // The line is searched by its text instead of a fixed index; -1 starts at the top of the list.
    // The text shown is longer than the package's name "Svenska". A failed search gives -1, which
    // the next check stops.
    const LRESULT line = SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Svenska (Swedish)"));
    ASSERT_GE(line, 0);
    SendMessageA(list, CB_SETCURSEL, WPARAM(line), 0);
    // CB_SETCURSEL does not notify the parent either, so the page is told here.
    SendMessageA(language, WM_COMMAND, MAKEWPARAM(IDC_LANGUAGE_LIST, CBN_SELCHANGE), LPARAM(list));
    // The text is in the ANSI code page, where E4 is an a with two dots. The escape ends at n
    // because n is no hex digit; a letter from a to f there would be read as part of it.
    EXPECT_EQ(tabText(0), "Allm\xe4nt");
    EXPECT_EQ(windowText(GetDlgItem(page(SettingsDialog::General), IDC_GENERAL_SOUND)), "Ljud");
    EXPECT_EQ(windowText(GetDlgItem(frame, IDCANCEL)), "Avbryt");
    press(IDCANCEL);
    EXPECT_EQ(Language::get().getCurrent(), Language::get().findLanguage("English"));
}

}  // namespace

namespace {

// A thread timer runs inside the modal dialog's own message loop.
std::function<void()> g_onTimer;
// A timer repeats until it is killed. It is killed before the callback runs, so each one fires
// once and the callback may start a new one to wait longer.
void CALLBACK timerProc(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (g_onTimer) g_onTimer();
}

// "#32770" is the system's class name for dialogs. A longer class name is cut to the buffer and
// cannot match. Returning TRUE keeps the enumeration going.
BOOL CALLBACK countVisibleDialog(HWND window, LPARAM counter) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32770" && IsWindowVisible(window)) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

int visibleDialogs() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countVisibleDialog, LPARAM(&count));
    return count;
}

TEST_F(SettingsDialogTest, SecondOpenBringsTheOpenDialogToTheFront) {
    HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND first = nullptr, foreground = nullptr;
    int dialogs = 0, waits = 0;
    // showDialog() does not return while the dialog is open, so the checks have to run from a
    // timer inside its loop and leave their results in these locals for the end of the test.
    g_onTimer = [&] {
        first = HWND(settings.getDialogWindow());
        // The dialog shows itself after its pages are made; wait for that (at most 20 s).
        if ((!first || !IsWindowVisible(first)) && ++waits < 400) {
            SetTimer(nullptr, 0, 50, timerProc);
            return;
        }
        // Another window is brought to the front first; otherwise the dialog could be in the
        // foreground without the second call having done anything.
        SetForegroundWindow(other);
        settings.showDialog();  // returns at once
        foreground = GetForegroundWindow();
        dialogs = visibleDialogs();
        // Posted, not sent: the dialog's loop handles the Cancel after this callback has returned.
        PostMessageA(first, WM_COMMAND, IDCANCEL, 0);
    };
    SetTimer(nullptr, 0, 200, timerProc);
    settings.showDialog();
    // The callback refers to locals of this test. Emptying it makes a late timer do nothing.
    g_onTimer = nullptr;
    DestroyWindow(other);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(foreground, first);
    EXPECT_EQ(settings.getDialogWindow(), nullptr);
    EXPECT_FALSE(IsWindow(first));
}

struct BoxSearch {
    HWND frame, box;
};

BOOL CALLBACK findOpenBox(HWND window, LPARAM data) {
    BoxSearch& search = *reinterpret_cast<BoxSearch*>(data);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (window == search.frame || std::string(name) != "#32770" || !IsWindowVisible(window))
        return TRUE;
    search.box = window;
    return FALSE;
}

// The visible top-level dialog of this thread other than the given one: an open message box.
HWND openBoxBesides(HWND frame) {
    BoxSearch search = {frame, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findOpenBox, LPARAM(&search));
    return search.box;
}

// The real Remove question: while it is open neither the page nor the rest of the dialog takes
// input (a child window cannot own the box, so the system makes the page's frame its owner and
// disables it; the page is disabled as well). Answered No, it leaves the theme, and the page and
// its focus are back.
TEST_F(SettingsDialogTest, TheRemoveQuestionIsModalOverThePage) {
    writeBytes(themesFolder() + sep() + "Blue.theme", "blue");
    open();
    HWND themes = page(SettingsDialog::Themes);
    selectTab(SettingsDialog::Themes);
    selectThemeLine(3);
    HWND remove = GetDlgItem(themes, IDC_THEMES_REMOVE);
    ASSERT_TRUE(IsWindowEnabled(remove));
    SetForegroundWindow(frame);
    SetFocus(remove);
    const HWND focusBefore = GetFocus();

    DialogServices::use(nullptr);  // the system's message boxes
    const char* quiet = std::getenv("VELDANA_NO_MESSAGEBOX");
    const std::string kept = quiet ? quiet : "";
    _putenv("VELDANA_NO_MESSAGEBOX=");
    HWND box = nullptr;
    BOOL pageEnabled = TRUE, frameEnabled = TRUE;
    int waits = 0;
    g_onTimer = [&] {
        box = openBoxBesides(frame);
        // The box shows itself once its queue is empty; wait for that (at most 20 s).
        if (!box && ++waits < 400) {
            SetTimer(nullptr, 0, 50, timerProc);
            return;
        }
        if (!box) return;
        pageEnabled = IsWindowEnabled(themes);
        frameEnabled = IsWindowEnabled(frame);
        PostMessageA(box, WM_COMMAND, IDNO, 0);
    };
    SetTimer(nullptr, 0, 50, timerProc);
    SendMessageA(themes, WM_COMMAND, IDC_THEMES_REMOVE, 0);
    g_onTimer = nullptr;
    _putenv(("VELDANA_NO_MESSAGEBOX=" + kept).c_str());

    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(pageEnabled);
    EXPECT_FALSE(frameEnabled);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindowEnabled(themes));
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetFocus(), focusBefore);
    EXPECT_EQ(themeLines(), 4);
    EXPECT_TRUE(fileExists(themesFolder() + sep() + "Blue.theme"));
}

// Cancel after a picture was chosen over a stored custom one: the stored pictures are applied
// again after the previewed ones, and the stored bytes stay.
TEST_F(SettingsDialogTest, CancelAfterPreviewedPicturesAppliesTheStoredOnesAgain) {
    Settings::Theme& theme = *settings.getCurrentTheme();
    // Style 3 and atmosphere 8 go with the custom pictures and come back below in "materialStyle 3
    // 1" and "atmosphere 8 1". The stored bytes are read right after these setters, so they must
    // have been written by then.
    theme.setCustomIconStyle("stored-icon.jpg"_s);
    theme.setIconStyle(3);
    theme.setCustomWall("stored-wall.jpg"_s);
    theme.setAmbient(8);
    const std::vector<uint8_t> iconBytes = stored("Custom Icon Style"), wallBytes = stored("Custom Wall");
    open();
    services.picture = "chosen.jpg";
    target.calls.clear();
    SendMessageA(page(SettingsDialog::DesktopIcons), WM_COMMAND, IDC_ICONS_SEARCH, 0);
    SendMessageA(page(SettingsDialog::Atmosphere), WM_COMMAND, IDC_ATMOSPHERE_WALL, 0);
    // Gives the index of the first matching call at or after from, or the size of the list when
    // there is none. A result below the size therefore means found.
    auto find = [&](const std::string& call, size_t from = 0) {
        for (size_t i = from; i < target.calls.size(); ++i)
            if (target.calls[i] == call) return i;
        return target.calls.size();
    };
    ASSERT_LT(find("materialTexture chosen.jpg"), target.calls.size());
    ASSERT_LT(find("customWall chosen.jpg"), target.calls.size());

    // Drops the calls of the preview, so a chosen.jpg found later could only come from Cancel.
    target.calls.clear();
    press(IDCANCEL);
    const size_t icon = find("materialTexture stored-icon.jpg");
    const size_t wall = find("customWall stored-wall.jpg");
    // Searching from the picture's index also checks the order: the style must be applied after
    // its picture. If the picture was not found, the search starts at the end and this check fails
    // as well.
    EXPECT_LT(find("materialStyle 3 1", icon), target.calls.size()) << "the stored icon picture is loaded again";
    EXPECT_LT(find("atmosphere 8 1", wall), target.calls.size()) << "the stored wall is loaded again";
    EXPECT_EQ(find("materialTexture chosen.jpg"), target.calls.size());
    EXPECT_EQ(stored("Custom Icon Style"), iconBytes);
    EXPECT_EQ(stored("Custom Wall"), wallBytes);
}

TEST_F(SettingsDialogTest, SpinEditStepsWithinOneTo999) {
    open();
    HWND wallpaper = page(SettingsDialog::Wallpaper);
    HWND edit = GetDlgItem(wallpaper, IDC_WALLPAPER_TIME), bar = GetDlgItem(wallpaper, IDC_WALLPAPER_SPIN);
    const struct {
        const char* typed;
        int code;
        int expected;
    } cases[] = {
        {"999", SB_LINEUP, 999}, {"1", SB_LINEDOWN, 1}, {"500", SB_LINEUP, 501}, {"500", SB_LINEDOWN, 499},
        {"2000", SB_LINEUP, 999}, {"", SB_LINEDOWN, 1}, {"40", SB_THUMBTRACK, 40},
    };
    // The arrows step the typed number, not the bar's position: with the bar at 40, 500 goes up to
    // 501 and not to 41. SB_LINEUP raises the value here. Results are held between 1 and 999, so
    // 2000 becomes 999 and an empty field stepped down becomes 1. SB_THUMBTRACK is no step and
    // leaves 40.
    for (const auto& c : cases) {
        SetWindowTextA(edit, c.typed);
        SetScrollPos(bar, SB_CTL, 40, FALSE);
        SendMessageA(wallpaper, WM_VSCROLL, MAKEWPARAM(c.code, 0), LPARAM(bar));
        EXPECT_EQ(DialogTools::readInt(wallpaper, IDC_WALLPAPER_TIME), c.expected) << c.typed << " " << c.code;
        // The bar must follow the number in the edit, or the two would drift apart.
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected) << c.typed << " " << c.code;
    }
    // The bar sits inside the edit's right edge.
    RECT editRect, barRect;
    // Both rectangles are in screen coordinates and can be compared directly.
    GetWindowRect(edit, &editRect);
    GetWindowRect(bar, &barRect);
    EXPECT_GE(barRect.left, editRect.left);
    EXPECT_LE(barRect.right, editRect.right);
    EXPECT_GE(barRect.top, editRect.top);
    EXPECT_LE(barRect.bottom, editRect.bottom);
}

TEST(ColorButtonTest, ShowsItsColourInsideARaisedOrSunkenEdge) {
    const int w = 24, h = 14;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    // The negative height puts the top row first in memory. With 24 bits per pixel the colours are
    // kept exactly, so GetPixel can be compared for equality.
    info.bmiHeader = {sizeof info.bmiHeader, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    // The marker is a colour the button does not use, so a pixel that still has it was not drawn
    // on. The colour is the argument 0xFF1080F0 as a COLORREF: red 10, green 80 and blue F0, which
    // lie in the opposite order in the two formats.
    const COLORREF marker = RGB(1, 2, 3), colour = RGB(0x10, 0x80, 0xF0);
    // Drawing the whole button fills the centre and draws the edge; a selected button swaps light
    // and dark. The corners show where the edges meet: both left corners have the colour of the
    // left side, both right corners that of the right side. A change of focus draws nothing.
    const struct {
        UINT action, state;
        COLORREF centre, topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {ODA_DRAWENTIRE, 0, colour, light, dark, light, dark},
        {ODA_DRAWENTIRE, ODS_SELECTED, colour, dark, light, dark, light},
        {ODA_SELECT, ODS_SELECTED, marker, dark, light, dark, light},  // only the edge changes
        {ODA_FOCUS, 0, marker, marker, marker, marker, marker},
    };
    for (const auto& c : cases) {
        // Painted over for every case, so nothing of the previous one can pass for a result.
        RECT all = {0, 0, w, h};
        HBRUSH fill = CreateSolidBrush(marker);
        FillRect(dc, &all, fill);
        DeleteObject(fill);
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_BUTTON;
        item.itemAction = c.action;
        item.itemState = c.state;
        item.hDC = dc;
        item.rcItem = all;
        EXPECT_TRUE(SettingsDialog::drawColorButton(&item, 0xFF1080F0u));
        // GDI may collect drawing calls; they have to be carried out before the pixels are read.
        GdiFlush();
        EXPECT_EQ(GetPixel(dc, w / 2, h / 2), c.centre) << c.action << " " << c.state;
        EXPECT_EQ(GetPixel(dc, 0, 0), c.topLeft) << c.action << " " << c.state;
        EXPECT_EQ(GetPixel(dc, w - 1, 0), c.topRight) << c.action << " " << c.state;
        EXPECT_EQ(GetPixel(dc, 0, h - 1), c.bottomLeft) << c.action << " " << c.state;
        EXPECT_EQ(GetPixel(dc, w - 1, h - 1), c.bottomRight) << c.action << " " << c.state;
        // The edge is one pixel wide, so (1, 1) already belongs to the inside.
        EXPECT_EQ(GetPixel(dc, 1, 1), c.centre) << "the colour reaches the edge";
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the first one is put back
    // before.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

namespace {

// Handles what is in the queue and then pauses, 20 times with 5 ms each, so messages that arrive a
// little later are handled too. PeekMessageA does not wait when the queue is empty, so the loop
// ends after about 100 ms plus the handling.
void pump() {
    MSG message;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
}

// Every page of the shown dialog in each language, saved as a picture to look at; the Lighting
// page's colour button shows the theme's light colour.
TEST_F(SettingsDialogTest, PagePicturesInEveryLanguage) {
    // The entries must follow the order of the page numbers, because the index picks both the tab
    // and the name.
    const char* const tabKeys[SettingsDialog::PageCount] = {"general", "wallpaper", "lighting", "throw-in-point",
                                                            "selection", "icons", "atmosphere", "themes",
                                                            "language"};
    const struct {
        const char* language;
        const char* prefix;
    } languages[] = {{"English", "en"}, {"Deutsch", "de"}, {"Svenska", "sv"}, {"Hungarian", "hu"}};
    ColorARGB light = settings.getCurrentTheme()->getLightingColor();
    for (const auto& l : languages) {
        // The language is set before the dialog opens, so its texts are in that language from the
        // start.
        Language::get().setCurrent(Language::get().findLanguage(l.language));
        open();
        // The picture is taken from the screen: above the windows of test programs running beside.
        SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        for (int index = 0; index < SettingsDialog::PageCount; ++index) {
            selectTab(index);
            RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pump();
            WindowPicture picture = WindowPicture::capture(frame);
            // The third page in English, for example, gives en-2-lighting.png. The number keeps
            // the files in tab order.
            const std::string path =
                std::string(SETTINGS_PAGE_IMAGES) + "/" + l.prefix + "-" + std::to_string(index) + "-" + tabKeys[index] + ".png";
            EXPECT_TRUE(picture.savePng(path)) << path;
            if (index == SettingsDialog::Lighting) {
                HWND button = GetDlgItem(page(index), IDC_LIGHTING_COLOUR);
                RECT buttonRect;
                GetWindowRect(button, &buttonRect);
                // Turns both corners of the rectangle from screen coordinates into the frame's
                // client coordinates, which the picture is then read with.
                MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&buttonRect), 2);
                const int x = (buttonRect.left + buttonRect.right) / 2;
                const int y = (buttonRect.top + buttonRect.bottom) / 2;
                // On a loaded machine the button may paint after the first picture: take it again
                // (bounded) until the button has painted.
                const COLORREF expected = RGB(light.getRed(), light.getGreen(), light.getBlue());
                // At most 40 rounds of 50 ms and one pump() of about 100 ms, so roughly 6 seconds
                // before the check below fails.
                for (int again = 0; again < 40 && picture.at(x, y) != expected; ++again) {
                    Sleep(50);
                    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                    pump();
                    picture = WindowPicture::capture(frame);
                }
                EXPECT_EQ(picture.at(x, y), expected);
            }
        }
        press(IDCANCEL);
        DestroyWindow(frame);
        // The next language opens a new frame. Without this, TearDown could be left with the
        // handle of a window that is gone.
        frame = nullptr;
    }
}

}  // namespace
