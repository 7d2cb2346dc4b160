// The dialogs, the tray icon and menu and the update check on the real Win32 API under Wine:
// each dialog opened by its call shows the language's texts, is brought to the front by a
// second open, is saved as a picture and closes on Escape; a posted tray message opens the
// seven-entry menu; a newer version on a local server ends in a balloon on the tray record,
// and a server that never answers leaves the message loop running.
#include "ResourceIds.h"
#include "workspace/MenuCommands.h"
#include "app/UpdateCheck.h"
#include "app/win32/Dialogs.h"
#include "app/win32/TrayIcon.h"
#include "app/win32/TrayMenu.h"
#include "base/Language.h"
#include "base/TestServer.h"
#include "base/UpdateServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

HINSTANCE module() { return GetModuleHandleA(nullptr); }

// The packages' indices as added: the store keeps its count across clear(), so after another
// test's languages they are not 0 to 3.
struct LanguageIndices {
    int german, english;
};
// Fills the language store anew from the module's resources. Each package is loaded under the
// index that addLanguage just gave, and only the two indices the tests switch to are handed back.
LanguageIndices loadLanguages() {
    Language& language = Language::get();
    language.clear();
    LanguageIndices indices;
    indices.german = language.addLanguage("Deutsch");
    language.loadFromResource(IDR_LANGUAGE_GERMAN, indices.german);
    indices.english = language.addLanguage("English");
    language.loadFromResource(IDR_LANGUAGE_ENGLISH, indices.english);
    language.loadFromResource(IDR_LANGUAGE_SWEDISH, language.addLanguage("Svenska"));
    language.loadFromResource(IDR_LANGUAGE_HUNGARIAN, language.addLanguage("Hungarian"));
    return indices;
}

// A thread timer runs inside any message loop of the thread, the dialogs' and menus' own too.
std::function<void()> g_onTimer;
// A Windows timer repeats until it is killed. It is killed before the action runs, because the
// action may enter another message loop, which would deliver the timer again while the first call
// is still on the stack.
void CALLBACK timerProc(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (g_onTimer) g_onTimer();
}
// There is one slot for the action, so only one may be pending: a second call would replace it,
// and both timers would run the new one. The tests pass lambdas that refer to their locals, so the
// action has to run before those go out of scope, normally inside the blocking call that follows.
void later(int ms, std::function<void()> action) {
    g_onTimer = std::move(action);
    // Without a window Windows picks the timer's id itself; timerProc receives that id and uses it
    // to stop the timer.
    SetTimer(nullptr, 0, (UINT)ms, timerProc);
}

// Control 0 stands for the window's own title. Texts beyond 4095 characters are cut by the buffer,
// which starts zeroed and so gives an empty string when the call fails.
std::string text(HWND window, int control) {
    char buffer[4096] = {};
    if (control)
        GetDlgItemTextA(window, control, buffer, sizeof buffer);
    else
        GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

std::string languageText(const char* key) { return Language::get().getText(key).c_str(); }

bool isDialog(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // The class name Windows gives its standard dialog boxes. A longer name is cut to 15
    // characters and cannot match.
    return std::string(name) == "#32770";
}

BOOL CALLBACK countDialog(HWND window, LPARAM counter) {
    if (isDialog(window) && IsWindowVisible(window)) ++*reinterpret_cast<int*>(counter);
    // TRUE keeps the enumeration going, so a second visible dialog would be counted as well.
    return TRUE;
}

BOOL CALLBACK findDialog(HWND window, LPARAM out) {
    if (!isDialog(window)) return TRUE;
    *reinterpret_cast<HWND*>(out) = window;
    // FALSE ends the enumeration at the first dialog found. If there is none, the caller's null
    // stays in place.
    return FALSE;
}

// The dialogs of this thread that are open now.
int openDialogs() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countDialog, reinterpret_cast<LPARAM>(&count));
    return count;
}

// For the dialogs the tests reach without a handle accessor. Unlike openDialogs it does not ask
// whether the dialog is visible.
HWND activeDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Saves the window as it is on the screen into a 24-bit BMP in the build folder.
void savePicture(HWND window, const std::string& name) {
    // Has outstanding painting done now, since the copy below takes its pixels from the screen.
    UpdateWindow(window);
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes the rows run from bottom to top, the order of a BMP file, so the
    // bits can be written as they are.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch. The bits may be read directly only after the
    // flush.
    GdiFlush();
    // Rows in a BMP are padded to a multiple of four bytes: a width of 101 needs 303 bytes and
    // takes 304.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    // With 24 bits per pixel there is no colour table, so the pixels follow directly after the two
    // headers.
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + (DWORD)(stride * height);
    // If the file cannot be opened, the picture is left out and the test goes on.
    if (FILE* out = std::fopen((std::string(APP_PICTURES) + "/" + name + ".bmp").c_str(), "wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
        std::fwrite(bits, (size_t)(stride * height), 1, out);
        std::fclose(out);
    }
    // A bitmap must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Posts the key so that it passes through the dialog's own message loop, which turns Escape and
// Return into commands. The key goes to the focused control when that belongs to the dialog, as
// real typing would, and otherwise to the dialog itself.
void pressKey(HWND dialog, WPARAM key) {
    HWND focus = GetFocus();
    HWND target = focus && IsChild(dialog, focus) ? focus : dialog;
    PostMessageA(target, WM_KEYDOWN, key, 1);
    // The two top bits mark a key that was down and is now released; the low bits are the repeat
    // count of 1.
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// Gives each test a real window with a tray icon and a menu. The window procedure passes tray
// messages to the icon's own handler and notes the resulting event, and it notes the id of each
// command, so a test posts messages, lets them run and then reads the two lists.
class AroundDesktopTest : public ::testing::Test {
protected:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Null until SetUp has stored the pointer, so messages that arrive while the window is
        // being created get the default handling.
        AroundDesktopTest* self = reinterpret_cast<AroundDesktopTest*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message == TrayRecord::callbackMessage) {
            self->trayEvents.push_back(self->tray.onMessage(wParam, lParam, self->menu));
            return 0;
        }
        if (self && message == WM_COMMAND) {
            self->commands.push_back((uint32_t)LOWORD(wParam));
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    void SetUp() override {
        languages = loadLanguages();
        Language::get().setCurrent(languages.english);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = module();
        windowClass.lpszClassName = "AroundDesktopTestWindow";
        // From the second test on the class already exists and this call fails. The result is not
        // looked at, as the first registration still serves.
        RegisterClassA(&windowClass);
        window = CreateWindowA("AroundDesktopTestWindow", "Veldana", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240,
                               nullptr, nullptr, module(), nullptr);
        ASSERT_NE(window, nullptr);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    void TearDown() override {
        // The icon is taken away while the window it reports to still exists.
        tray.remove();
        menu.destroy();
        DestroyWindow(window);
        Language::get().clear();
    }
    void pump() {
        MSG message;
        // Handles what is queued and returns without waiting. The null window matters: it also
        // takes messages that belong to no window, such as the thread timer behind later().
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    LanguageIndices languages = {};
    HWND window = nullptr;
    TrayIcon tray;
    TrayMenu menu;
    std::vector<TrayRecord::Event> trayEvents;
    std::vector<uint32_t> commands;
};

TEST_F(AroundDesktopTest, InformationDialogShowsItsTextsOnceAndEscapeClosesIt) {
    for (int language : {languages.english, languages.german}) {
        Language::get().setCurrent(language);
        std::vector<std::string> seen;
        int dialogsAfterSecondOpen = 0;
        // Starts at a value the second open must not give, so a timer action that never ran cannot
        // pass.
        INT_PTR secondOpen = -1;
        // Has to be set before showInfo, which does not return until the dialog closes. The action
        // runs inside the dialog's loop, reads the texts, tries the second open and finally
        // presses Escape to let the outer call return.
        later(300, [&] {
            HWND dialog = Dialogs::infoDialog();
            ASSERT_NE(dialog, nullptr);
            seen = {text(dialog, 0), text(dialog, IDC_INFO_VERSION_GROUP), text(dialog, IDC_INFO_VERSION_VALUE),
                    text(dialog, IDC_INFO_DATE_VALUE), text(dialog, IDC_INFO_INTERNET_LINK),
                    text(dialog, IDC_INFO_DEVELOPER)};
            secondOpen = Dialogs::showInfo(module(), window, "1.21", "06.09.2007");
            dialogsAfterSecondOpen = openDialogs();
            if (language == languages.english) savePicture(dialog, "dialog-information");
            pressKey(dialog, VK_ESCAPE);
        });
        EXPECT_EQ(Dialogs::showInfo(module(), window, "1.21", "06.09.2007"), 1);
        // Protects the indexing below in case the action never filled the list.
        ASSERT_EQ(seen.size(), 6u);
        EXPECT_EQ(seen[0], languageText("Info"));
        EXPECT_EQ(seen[1], languageText("Version_Info"));
        EXPECT_EQ(seen[2], "1.21");
        EXPECT_EQ(seen[3], "06.09.2007");
        EXPECT_EQ(seen[4], languageText("InternetCt"));
        EXPECT_EQ(seen[5], languageText("Developer"));
        EXPECT_EQ(secondOpen, 0) << "the second open only brings the first to the front";
        EXPECT_EQ(dialogsAfterSecondOpen, 1);
        EXPECT_EQ(Dialogs::infoDialog(), nullptr) << "the handle is cleared when the dialog closes";
    }
    // German is still current after the loop. The fixed text proves that the switch took effect,
    // as the comparisons above take both sides from the same store.
    EXPECT_EQ(languageText("Version_Info"), "Versionsinformationen");
}

TEST_F(AroundDesktopTest, KeyboardDialogShowsTheTwelveTextsAndEscapeClosesIt) {
    std::vector<std::pair<int, const char*>> expected = {
        {IDC_KEYS_LEFT_MOUSE, "Left_Mouse"}, {IDC_KEYS_LEFT_MOUSE_TEXT, "Left_MouseCt"},
        {IDC_KEYS_RIGHT_MOUSE, "Right_Mouse"}, {IDC_KEYS_RIGHT_MOUSE_TEXT, "Right_MouseCt"},
        {IDC_KEYS_SHIFT, "Shift"}, {IDC_KEYS_SHIFT_TEXT, "ShiftCt"}, {IDC_KEYS_SHIFT_RIGHT, "ShiftRM"},
        {IDC_KEYS_SHIFT_RIGHT_TEXT, "ShiftRMCt"}, {IDC_KEYS_CTRL, "Ctrl"}, {IDC_KEYS_CTRL_TEXT, "CtrlCt"},
        {IDC_KEYS_CTRL_XCV, "CtrlXCV"}, {IDC_KEYS_CTRL_XCV_TEXT, "CtrlXCVCt"}};
    int mismatches = -1, dialogs = 0;
    later(300, [&] {
        HWND dialog = Dialogs::keyboardDialog();
        ASSERT_NE(dialog, nullptr);
        // The title sets the count to 0 or 1 and each wrong control text adds one. A remaining -1
        // would mean that the action never got this far.
        mismatches = text(dialog, 0) == languageText("Keyboard_Layout") ? 0 : 1;
        for (const auto& e : expected)
            if (text(dialog, e.first) != languageText(e.second)) ++mismatches;
        Dialogs::showKeyboardLayout(module(), window);
        dialogs = openDialogs();
        savePicture(dialog, "dialog-keyboard-layout");
        pressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(Dialogs::showKeyboardLayout(module(), window), 1);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Dialogs::keyboardDialog(), nullptr);
}

TEST_F(AroundDesktopTest, FirstRunAnswersUnorderedForReturnAndEscape) {
    // Both keys must give the same answer, so closing the question without a choice counts as
    // unordered.
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        std::string title, question;
        later(300, [&] {
            HWND dialog = activeDialog();
            ASSERT_NE(dialog, nullptr);
            title = text(dialog, 0);
            question = text(dialog, IDC_FIRST_RUN_TEXT);
            if (key == VK_RETURN) savePicture(dialog, "dialog-first-run");
            pressKey(dialog, key);
        });
        EXPECT_EQ(Dialogs::showFirstRun(module(), window), IDC_FIRST_RUN_UNORDERED) << key;
        EXPECT_EQ(title, languageText("Please_Select"));
        EXPECT_EQ(question, languageText("Executed_First_Time"));
    }
    later(300, [&] {
        HWND dialog = activeDialog();
        ASSERT_NE(dialog, nullptr);
        // The command a click on the other button would send, as neither key leads to this answer.
        PostMessageA(dialog, WM_COMMAND, IDC_FIRST_RUN_ORDERED, 0);
    });
    EXPECT_EQ(Dialogs::showFirstRun(module(), window), IDC_FIRST_RUN_ORDERED);
}

class FakeRename : public Dialogs::RenameTarget {
public:
    int selectedCount() override { return count; }
    String displayName() override { return String("Report"); }
    bool rename(const char* name) override {
        tried.push_back(name);
        // The name is added before the size is tested, so the first call sees 1 and is refused,
        // and later ones succeed.
        return tried.size() > 1;
    }
    int count = 1;
    std::vector<std::string> tried;
};

TEST_F(AroundDesktopTest, RenameKeepsTheDialogOpenWithTheTextSelectedWhenTheShellRefuses) {
    FakeRename target;
    std::string shown, cancel;
    DWORD selection = 0;
    later(300, [&] {
        HWND dialog = activeDialog();
        ASSERT_NE(dialog, nullptr);
        shown = text(dialog, IDC_RENAME_EDIT);
        cancel = text(dialog, IDCANCEL);
        savePicture(dialog, "dialog-rename");
        SetDlgItemTextA(dialog, IDC_RENAME_EDIT, "Taken");
        // Sent and not posted, so the refusal has been dealt with completely before the selection
        // is read.
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);  // refused: stays open
        DWORD start = 0, end = 0;
        SendDlgItemMessageA(dialog, IDC_RENAME_EDIT, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        // Packs the start into the low half and the end into the high half. "Taken" has five
        // characters, so a full selection reads as 0 and 5.
        selection = MAKELONG(start, end);
        SetDlgItemTextA(dialog, IDC_RENAME_EDIT, "Report 2");
        // Posted, so the dialog handles it only after this action has returned to its loop.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(Dialogs::showRename(module(), window, &target), 1);
    EXPECT_EQ(shown, "Report");
    EXPECT_EQ(cancel, languageText("Cancel"));
    EXPECT_EQ(selection, (DWORD)MAKELONG(0, 5));
    EXPECT_EQ(target.tried, (std::vector<std::string>{"Taken", "Report 2"}));

    target.count = 2;  // several icons: nothing to rename
    // No timer action is waiting here to close a dialog, so the call has to return by itself
    // without opening one.
    EXPECT_EQ(Dialogs::showRename(module(), window, &target), 0);
}

TEST_F(AroundDesktopTest, APostedTrayMessageOpensTheSevenEntryMenu) {
    HICON icon = LoadIconA(module(), MAKEINTRESOURCEA(IDI_VELDANA));
    ASSERT_NE(icon, nullptr);
    tray.add(window, icon, "Veldana");  // the virtual display may have no tray: the menu works anyway
    menu.build();
    std::vector<std::string> entries;
    bool menuSeen = false;
    later(300, [&] {
        // The window class of popup menus in Windows; finding one shows that the menu is really on
        // the screen.
        HWND popup = FindWindowA("#32768", nullptr);
        menuSeen = popup != nullptr;
        HMENU shown = menu.getHandle();
        for (int i = 0; i < GetMenuItemCount(shown); ++i) {
            // A separator has no text and leaves the label empty, which is why the expected list
            // holds two empty strings.
            char label[128] = {};
            GetMenuStringA(shown, (UINT)i, label, sizeof label, MF_BYPOSITION);
            entries.push_back(label);
        }
        // Closes the menu. Without it the menu's own loop would keep running and the pump below
        // would not come back.
        EndMenu();
    });
    PostMessageA(window, TrayRecord::callbackMessage, 0, WM_LBUTTONDOWN);  // ignored
    PostMessageA(window, TrayRecord::callbackMessage, 0, WM_RBUTTONDOWN);
    // Waits for both events for at most 100 passes with 10 ms between them. The pass that opens
    // the menu stays inside pump until the timer action ends the menu.
    for (int i = 0; i < 100 && trayEvents.size() < 2; ++i) {
        pump();
        Sleep(10);
    }
    ASSERT_EQ(trayEvents.size(), 2u);
    EXPECT_EQ(trayEvents[0], TrayRecord::Event::None);
    EXPECT_EQ(trayEvents[1], TrayRecord::Event::Menu);
    EXPECT_TRUE(menuSeen);
    const std::vector<std::string> expected = {languageText("Settings"), "", languageText("Info"),
                                               languageText("Show_Next_Tip"), languageText("Keyboard_Layout"), "",
                                               languageText("Exit")};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(tray.getRecord().tip, std::string("Veldana"));
}

TEST_F(AroundDesktopTest, ANewerVersionOnTheServerRequestsTheBalloonAndASilentOneNeverBlocks) {
    Registry::Key key = Registry::openKey("VeldanaAroundDesktopTest", true);
    ASSERT_NE(key, nullptr);
    auto pointAt = [&](int port) {
        // An array, so that sizeof counts the terminating zero and the stored value includes it.
        const char host[] = "127.0.0.1";
        Registry::writeBinary(Network::updateHostValue, host, (int32_t)sizeof host, key);
        const int32_t value = port;
        Registry::writeBinary(Network::updatePortValue, &value, 4, key);
    };
    tray.add(window, LoadIconA(module(), MAKEINTRESOURCEA(IDI_VELDANA)), "Veldana");
    {
        TestServer server({{"HTTP/1.1 200 OK\r\n\r\n1.22\r\n"}});
        pointAt(server.getPort());
        UpdateCheck::Checker checker("1.21", 0);
        UpdateCheck::Balloon balloon;
        bool announced = false;
        for (int pass = 0; pass < 2000 && !announced; ++pass) {
            pump();
            // The checker started at 0, so 120000 makes the check due in the first pass. Later
            // passes with the same time start nothing new and only collect the answer.
            announced = checker.tick(120000, true, key, &balloon);
            if (announced) tray.showBalloon(balloon.title.c_str(), balloon.text.c_str(), UpdateCheck::balloonTimeoutMs, NIIF_INFO);
            Sleep(5);
        }
        ASSERT_TRUE(announced);
        // Without a tray on the display the icon may not have been added; then only the
        // announcement itself is checked.
        if (tray.isAdded()) {
            EXPECT_STREQ(tray.getRecord().infoTitle, "New version 1.22 is available");
            // The version must stand directly after the fixed words, at index 14.
            EXPECT_EQ(std::string(tray.getRecord().info).find("1.21"), std::string("Your Version: ").size());
            EXPECT_EQ(tray.getRecord().timeoutMs, 10000u);
        }
    }
    {
        TestServer server({}, TestServer::After::Hold);
        pointAt(server.getPort());
        UpdateCheck::Checker checker("1.21", 0);
        UpdateCheck::Balloon balloon;
        // Starts the request; the server accepts it and then stays silent.
        checker.tick(120000, true, key, &balloon);
        // The loop keeps handling its window's messages while the request hangs.
        int handled = 0;
        // The loop would stop early if the request ended. Each pass posts one command, which
        // windowProc adds to the list, so exactly 50 entries show that no pass was held up or lost
        // a message.
        for (int pass = 0; pass < 50 && checker.isBusy(); ++pass) {
            PostMessageA(window, WM_COMMAND, MenuCommands::ShowNextTip, 0);
            pump();
            checker.tick(120000 + (uint32_t)pass, true, key, &balloon);
            handled = (int)commands.size();
        }
        EXPECT_EQ(handled, 50);
        // Shows that the request was still open throughout, so the messages were handled during it
        // and not after it.
        EXPECT_TRUE(checker.isBusy());
    }
    Registry::closeKey(key);
}

}  // namespace
