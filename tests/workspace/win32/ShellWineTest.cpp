// The Windows shell under the desktop, for real: special folders, the clipboard's file formats,
// the item and background context menus, deleting to the Recycle Bin and renames. Every file
// these tests touch is one they made, in a scratch folder of their own on the desktop of the
// test's Wine prefix.
#include "base/LogCapture.h"
#include "base/win32/WideText.h"
#include "workspace/ClipboardFormats.h"
#include "workspace/ClipboardSnapshot.h"
#include "workspace/DeleteSelection.h"
#include "workspace/Shell.h"
#include "workspace/ShellMenuCommand.h"
#include "workspace/win32/Clipboard.h"
#include "workspace/win32/Menu.h"
#include "workspace/win32/ShellContextMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

// "Shell" alone names the shell's own automation class in the Windows headers.
using DesktopShell = Workspace::Shell;

namespace {

// Paths are UTF-8, as the desktop keeps them.
std::wstring wide(const std::string& path) {
    std::wstring text;
    EXPECT_TRUE(WideText::toWide(path.c_str(), text)) << path;
    return text;
}

bool exists(const std::string& path) {
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void writeFile(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string readFile(const std::string& path) {
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

// The ids of the popup's commands whose verb is the one asked for.
int findVerb(Workspace::ShellContextMenu& menu, const char* verb) {
    HMENU popup = menu.getPopup();
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT id = GetMenuItemID(popup, i);
        if (id >= 1 && id <= 29999 && menu.getVerb(int(id) - 1) == verb) return int(id);
    }
    return 0;
}

// An item menu as the program shows it: the shell's Delete but not the shell's rename, which
// has no view to edit the name in (the program's Rename replaces it), and no separator at either
// end or next to another.
void expectItemMenuShape(Workspace::ShellContextMenu& menu) {
    EXPECT_EQ(findVerb(menu, "rename"), 0);
    EXPECT_NE(findVerb(menu, "delete"), 0);
    HMENU popup = menu.getPopup();
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        const bool separator = (GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        const bool nextSeparator =
            i + 1 < count && (GetMenuState(popup, UINT(i + 1), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        EXPECT_FALSE(separator && (i == 0 || i == count - 1 || nextSeparator)) << "a stray separator at " << i;
    }
}

// A deletion without a desktop around it: no frame, no sounds, no buttons.
struct NoHooks : Workspace::DeleteSelection::Hooks {
    void drawFrame() override {}
    void muteWastebasket(bool) override {}
    void muteItem(int, bool) override {}
    void releaseButtons() override {}
};

// True when one of the Recycle Bin's items shows this name.
bool recycleBinHolds(const std::string& name) {
    LPITEMIDLIST bin = nullptr;
    IShellFolder* desktop = nullptr;
    IShellFolder* folder = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &bin)) ||
        FAILED(SHGetDesktopFolder(&desktop)))
        return false;
    desktop->BindToObject(bin, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder));
    desktop->Release();
    ILFree(bin);
    if (!folder) return false;
    bool found = false;
    IEnumIDList* items = nullptr;
    if (SUCCEEDED(folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items)) &&
        items) {
        LPITEMIDLIST item = nullptr;
        while (!found && items->Next(1, &item, nullptr) == S_OK) {
            STRRET text;
            char shown[MAX_PATH] = {};
            if (SUCCEEDED(folder->GetDisplayNameOf(item, SHGDN_NORMAL, &text)) &&
                SUCCEEDED(StrRetToBufA(&text, item, shown, MAX_PATH)))
                found = std::string(shown).find(name.substr(0, name.size() - 4)) == 0;
            ILFree(item);
        }
        items->Release();
    }
    folder->Release();
    return found;
}

// Answers the shell's dialogs of this process (its delete confirmation, its error boxes) with
// one button, as the user would, from a thread of its own while the shell's dialog is modal.
class DialogAnswerer {
public:
    explicit DialogAnswerer(int button) : button(button) {
        thread = CreateThread(nullptr, 0, &DialogAnswerer::run, this, 0, nullptr);
    }
    ~DialogAnswerer() {
        stop = true;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    int answered = 0;

private:
    static DWORD WINAPI run(void* self) {
        auto* me = static_cast<DialogAnswerer*>(self);
        while (!me->stop) {
            EnumWindows(&DialogAnswerer::answer, reinterpret_cast<LPARAM>(me));
            Sleep(20);
        }
        return 0;
    }
    static BOOL CALLBACK answer(HWND window, LPARAM self) {
        auto* me = reinterpret_cast<DialogAnswerer*>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char name[16] = {};
        GetClassNameA(window, name, sizeof(name));
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            !lstrcmpA(name, "#32770")) {
            // A box without the button asked for (an error box) is closed with OK.
            PostMessageA(window, WM_COMMAND, GetDlgItem(window, me->button) ? me->button : IDOK, 0);
            ++me->answered;
        }
        return TRUE;
    }

    int button;
    volatile bool stop = false;
    HANDLE thread = nullptr;
};

class ShellWine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        const String desktop = DesktopShell::platform().getSpecialFolderPath(DesktopShell::kDesktopDirectory);
        ASSERT_FALSE(desktop.isEmpty());
        scratch = std::string(desktop.c_str()) + "\\veldana-shell-test-" +
                  std::to_string(GetCurrentProcessId()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(CreateDirectoryA(scratch.c_str(), nullptr)) << scratch;
    }
    void TearDown() override {
        // Only what this test made: the scratch folder and what is left in it.
        std::string list = scratch;
        list.push_back('\0');
        list.push_back('\0');
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = list.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        SHFileOperationA(&op);
        CoUninitialize();
    }
    std::string file(const std::string& name) { return scratch + "\\" + name; }

    std::string scratch;
};

}  // namespace

TEST_F(ShellWine, SpecialFolderPathsAreAbsoluteOrEmpty) {
    const int folders[] = {DesktopShell::kDesktop, DesktopShell::kDesktopDirectory,
                           DesktopShell::kCommonDesktopDirectory};
    for (int csidl : folders) {
        const String path = DesktopShell::platform().getSpecialFolderPath(csidl);
        ASSERT_GE(path.getLength(), 3) << csidl;
        EXPECT_EQ(std::string(path.c_str() + 1, 2), ":\\") << csidl;
    }
    EXPECT_EQ(DesktopShell::platform().getSpecialFolderPath(0x7ff0), "");  // no such folder
}

// The option is kept between questions and follows each change of Explorer's setting at once:
// after every write it is what the shell's own uncached read says (Wine's read of HideFileExt
// is the inverse of Windows', so the registry value alone does not tell the answer).
TEST_F(ShellWine, TheExtensionOptionFollowsTheRegistry) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER,
                              "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced",
                              0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD old = 0, size = sizeof(old);
    const bool had = RegQueryValueExA(key, "HideFileExt", nullptr, nullptr,
                                      reinterpret_cast<BYTE*>(&old), &size) == ERROR_SUCCESS;
    auto hide = [&](DWORD value) {
        RegSetValueExA(key, "HideFileExt", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
    };
    auto uncached = [] {
        SHELLFLAGSTATE state = {};
        SHGetSettings(&state, SSF_SHOWEXTENSIONS);
        return state.fShowExtensions != 0;
    };
    DesktopShell& shell = DesktopShell::platform();
    bool answers[2] = {};
    for (DWORD value : {1u, 0u, 1u, 0u}) {
        hide(value);
        const bool shown = uncached();
        answers[value] = shown;
        EXPECT_EQ(shell.isExtensionShown(), shown) << "HideFileExt " << value;
        EXPECT_EQ(shell.isExtensionShown(), shown) << "HideFileExt " << value << ", asked again";
    }
    EXPECT_NE(answers[0], answers[1]);
    if (had)
        hide(old);
    else
        RegDeleteValueA(key, "HideFileExt");
    RegCloseKey(key);
}

TEST_F(ShellWine, FilesOnTheClipboardReadBackWithTheirEffect) {
    const std::string a = file("a.txt");
    writeFile(a, "a");
    // Names outside the ANSI code page, and one inside it, go through unchanged.
    const std::string japanese = file("\xE6\x97\xA5\xE6\x9C\xAC.txt"), euro = file("\xE2\x82\xAC.txt");
    writeFile(japanese, "japanese");
    writeFile(euro, "euro");
    std::vector<String> paths = {a.c_str(), japanese.c_str(), euro.c_str()};

    DesktopShell& shell = DesktopShell::platform();
    const uint32_t before = shell.getClipboardSequence();
    ASSERT_TRUE(shell.putFiles(paths, DesktopShell::kEffectMove));
    // Putting changes the counter; reading it back does not.
    const uint32_t put = shell.getClipboardSequence();
    EXPECT_NE(put, before);
    EXPECT_NE(put, 0u);
    EXPECT_EQ(Workspace::Clipboard::getDropEffect(), 6);
    EXPECT_TRUE(Workspace::Clipboard::containsFile(a.c_str()));
    String slashed(a.c_str());
    slashed.replace('\\', '/');
    EXPECT_TRUE(Workspace::Clipboard::containsFile(slashed));
    EXPECT_FALSE(Workspace::Clipboard::containsFile(file("b.txt").c_str()));
    std::vector<String> back;
    ASSERT_EQ(DesktopShell::platform().getClipboardFiles(back), DesktopShell::clipboardFiles);
    ASSERT_EQ(back.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(back[i], paths[i]);
    EXPECT_EQ(shell.getClipboardSequence(), put);

    ASSERT_TRUE(OpenClipboard(nullptr));
    // The drop list holds the names in UTF-16.
    HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), UINT(paths.size()));
    for (UINT i = 1; i < 3; ++i) {
        wchar_t name[MAX_PATH] = {};
        DragQueryFileW(drop, i, name, MAX_PATH);
        const std::wstring dropped(name);
        EXPECT_EQ(dropped.substr(dropped.size() - (i == 1 ? 6 : 5)), i == 1 ? L"\u65E5\u672C.txt" : L"\u20AC.txt");
    }
    // Each id list array item, taken with its parent, names its own file.
    HGLOBAL ids = GetClipboardData(RegisterClipboardFormatA(CFSTR_SHELLIDLIST));
    ASSERT_NE(ids, nullptr);
    const CIDA* array = static_cast<const CIDA*>(GlobalLock(ids));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->cidl, UINT(paths.size()));
    const BYTE* base = reinterpret_cast<const BYTE*>(array);
    LPCITEMIDLIST parent = reinterpret_cast<LPCITEMIDLIST>(base + array->aoffset[0]);
    for (UINT i = 0; i < array->cidl; ++i) {
        LPITEMIDLIST full = ILCombine(
            parent, reinterpret_cast<LPCITEMIDLIST>(base + array->aoffset[i + 1]));
        wchar_t path[MAX_PATH] = {};
        EXPECT_TRUE(SHGetPathFromIDListW(full, path));
        EXPECT_EQ(WideText::fromWide(path), paths[i]);
        ILFree(full);
    }
    GlobalUnlock(ids);
    CloseClipboard();

    ASSERT_TRUE(Workspace::Clipboard::putFiles({a.c_str()}, DesktopShell::kEffectCopy));
    EXPECT_EQ(DesktopShell::platform().getDropEffect(), 5);
    // A path the shell cannot read is left out; with nothing left, nothing is put.
    EXPECT_FALSE(Workspace::Clipboard::putFiles({}, DesktopShell::kEffectCopy));
    EXPECT_TRUE(Workspace::Clipboard::containsFile(a.c_str()));
}

TEST_F(ShellWine, ItemMenuOffersCutAndCopyByVerb) {
    const std::string a = file("a.txt");
    writeFile(a, "a");
    std::unique_ptr<Workspace::ShellMenu> generic(DesktopShell::platform().createItemMenu({a.c_str()}));
    auto* menu = dynamic_cast<Workspace::ShellContextMenu*>(generic.get());
    ASSERT_NE(menu, nullptr);
    const int cut = findVerb(*menu, "cut");
    const int copy = findVerb(*menu, "copy");
    ASSERT_NE(cut, 0);
    ASSERT_NE(copy, 0);
    expectItemMenuShape(*menu);

    using Command = Workspace::ShellMenuCommand;
    EXPECT_EQ(Command::run(cut, menu, {a.c_str()}), Command::cutFiles);
    EXPECT_EQ(Workspace::Clipboard::getDropEffect(), 6);
    EXPECT_TRUE(Workspace::Clipboard::containsFile(a.c_str()));
    EXPECT_EQ(Command::run(copy, menu, {a.c_str()}), Command::copyFiles);
    EXPECT_EQ(Workspace::Clipboard::getDropEffect(), 5);
    EXPECT_TRUE(exists(a));

    // Items of two folders get no shell menu; an item that no longer exists is left out.
    CreateDirectoryA(file("sub").c_str(), nullptr);
    writeFile(file("sub\\b.txt"), "b");
    EXPECT_EQ(DesktopShell::platform().createItemMenu({a.c_str(), file("sub\\b.txt").c_str()}), nullptr);
    EXPECT_EQ(DesktopShell::platform().createItemMenu({file("gone.txt").c_str()}), nullptr);
    std::unique_ptr<Workspace::ShellMenu> partly(
        DesktopShell::platform().createItemMenu({file("gone.txt").c_str(), a.c_str()}));
    EXPECT_NE(partly, nullptr);
}

namespace {

// Another program holding the clipboard open, played by a thread of this test: it opens the
// clipboard, says so and keeps it until told to let go (or a generous guard runs out).
class ClipboardHolder {
public:
    ClipboardHolder() {
        opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread = CreateThread(nullptr, 0, &ClipboardHolder::hold, this, 0, nullptr);
        WaitForSingleObject(opened, 10000);
    }
    ~ClipboardHolder() {
        letGo();
        CloseHandle(opened);
        CloseHandle(release);
    }
    void letGo() {
        if (!thread) return;
        SetEvent(release);
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        thread = nullptr;
    }
    bool isHolding() const { return holding; }

private:
    static DWORD WINAPI hold(void* argument) {
        auto* me = static_cast<ClipboardHolder*>(argument);
        me->holding = OpenClipboard(nullptr) != FALSE;
        SetEvent(me->opened);
        WaitForSingleObject(me->release, 60000);
        if (me->holding) CloseClipboard();
        return 0;
    }

    HANDLE opened = nullptr;
    HANDLE release = nullptr;
    HANDLE thread = nullptr;
    volatile bool holding = false;
};

}  // namespace

TEST_F(ShellWine, AClipboardHeldByAnotherProgramFailsCutAndCopyAndLosesNothing) {
    const std::string a = file("a.txt");
    const std::string b = file("b.txt");
    writeFile(a, "a");
    writeFile(b, "b");
    // What the user copied before: it must survive the failed attempts.
    ASSERT_TRUE(Workspace::Clipboard::putFiles({a.c_str()}, DesktopShell::kEffectCopy));
    std::unique_ptr<Workspace::ShellMenu> generic(DesktopShell::platform().createItemMenu({b.c_str()}));
    auto* menu = dynamic_cast<Workspace::ShellContextMenu*>(generic.get());
    ASSERT_NE(menu, nullptr);
    const int cut = findVerb(*menu, "cut");
    const int copy = findVerb(*menu, "copy");
    ASSERT_NE(cut, 0);
    ASSERT_NE(copy, 0);
    expectItemMenuShape(*menu);

    // A snapshot read before the clipboard was taken keeps what it read.
    Workspace::ClipboardSnapshot earlier;
    earlier.refresh();
    ASSERT_TRUE(earlier.contains(a.c_str()));

    ClipboardHolder holder;
    ASSERT_TRUE(holder.isHolding());
    using Command = Workspace::ShellMenuCommand;
    EXPECT_EQ(Command::run(cut, menu, {b.c_str()}), Command::failed);
    EXPECT_EQ(Command::run(copy, menu, {b.c_str()}), Command::failed);
    EXPECT_FALSE(DesktopShell::platform().putFiles({b.c_str()}, DesktopShell::kEffectMove));
    // The refresh's read gives up at once and sees no files rather than waiting.
    Workspace::ClipboardSnapshot snapshot;
    snapshot.refresh();
    std::vector<String> files;
    EXPECT_FALSE(snapshot.contains(a.c_str()));
    EXPECT_EQ(snapshot.getDropEffect(), -1);
    EXPECT_FALSE(snapshot.isCut(b.c_str()));
    EXPECT_EQ(DesktopShell::platform().getClipboardFiles(files), DesktopShell::clipboardBusy);
    earlier.refresh();
    EXPECT_TRUE(earlier.contains(a.c_str()));
    EXPECT_EQ(earlier.getDropEffect(), 5);
    holder.letGo();

    // No file moved or changed, and the clipboard still holds what was copied before.
    EXPECT_EQ(readFile(a), "a");
    EXPECT_EQ(readFile(b), "b");
    snapshot.refresh();
    EXPECT_TRUE(snapshot.contains(a.c_str()));
    EXPECT_FALSE(snapshot.contains(b.c_str()));
    EXPECT_EQ(snapshot.getDropEffect(), 5);
}

TEST_F(ShellWine, PasteThroughTheFolderMenuCopiesTheFile) {
    CreateDirectoryA(file("from").c_str(), nullptr);
    CreateDirectoryA(file("to").c_str(), nullptr);
    const std::string source = file("from\\pasted.txt");
    writeFile(source, "pasted");
    ASSERT_TRUE(Workspace::Clipboard::putFiles({source.c_str()}, DesktopShell::kEffectCopy));

    std::unique_ptr<Workspace::ShellMenu> background(DesktopShell::platform().createFolderMenu(file("to").c_str()));
    ASSERT_NE(background, nullptr);
    ASSERT_TRUE(background->invokeVerb("paste"));
    // The shell may copy on a thread of its own: wait for the file, not for a time.
    const std::string target = file("to\\pasted.txt");
    for (int i = 0; i < 500 && readFile(target) != "pasted"; ++i) Sleep(10);
    EXPECT_EQ(readFile(target), "pasted");
    EXPECT_EQ(readFile(source), "pasted");
}

TEST_F(ShellWine, DeletingGoesToTheRecycleBinExactlyOnce) {
    const std::string name = "deleted-" + std::to_string(GetCurrentProcessId()) + ".txt";
    const std::string victim = file(name);
    writeFile(victim, "x");
    const int64_t before = DesktopShell::platform().getRecycleBinCount();
    ASSERT_GE(before, 0);

    NoHooks hooks;
    {
        // Cancelling the shell's confirmation keeps the file.
        DialogAnswerer no(IDNO);
        EXPECT_EQ(Workspace::DeleteSelection::run({{victim.c_str(), false}}, hooks),
                  Workspace::DeleteSelection::keptOrEmpty);
    }
    EXPECT_TRUE(exists(victim));
    EXPECT_EQ(DesktopShell::platform().getRecycleBinCount(), before);

    DialogAnswerer yes(IDYES);
    EXPECT_EQ(Workspace::DeleteSelection::run({{victim.c_str(), false}}, hooks),
              Workspace::DeleteSelection::deleted);
    EXPECT_FALSE(exists(victim));
    EXPECT_EQ(DesktopShell::platform().getRecycleBinCount(), before + 1);
    EXPECT_TRUE(recycleBinHolds(name)) << name;

    // A delete the shell cannot carry out is not answered as done.
    EXPECT_EQ(Workspace::DeleteSelection::run({{file("never-made.txt").c_str(), false}}, hooks),
              Workspace::DeleteSelection::keptOrEmpty);
    EXPECT_EQ(DesktopShell::platform().getRecycleBinCount(), before + 1);
}

// An item the shell cannot open (no program for its kind) is answered as not opened, with the
// shell's reason in the trace.
TEST_F(ShellWine, AnItemTheShellCannotOpenIsTraced) {
    const std::string item = file("unknown-" + std::to_string(GetCurrentProcessId()) + ".kindnobodyopens");
    writeFile(item, "x");
    LogCapture log;
    EXPECT_FALSE(DesktopShell::platform().execute("", item.c_str(), "", SW_SHOWDEFAULT));
    EXPECT_TRUE(log.contains("not opened (answer ")) << log.lines();
    EXPECT_TRUE(exists(item));
}

// "???.txt" would be what the ANSI calls make of the first name, and the shell's file operation
// reads it as a wildcard that matches every other three-letter .txt file here.
TEST_F(ShellWine, NamesOutsideTheCodePageReachOnlyTheirOwnFile) {
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt";  // 日本語.txt
    const std::string umlaut = "B\xC3\xA4r.txt", greek = "\xCE\xA9mega.txt";   // Bär, Ωmega
    for (const std::string& name : {japanese, umlaut, std::string("abc.txt"), std::string("xyz.txt")})
        writeFile(file(name), name);
    std::vector<DesktopShell::Entry> entries;
    ASSERT_TRUE(DesktopShell::platform().listFolder(scratch.c_str(), entries));
    std::vector<std::string> names;
    for (const DesktopShell::Entry& entry : entries) names.push_back(entry.name.c_str());
    EXPECT_NE(std::find(names.begin(), names.end(), japanese), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), umlaut), names.end());

    const int64_t before = DesktopShell::platform().getRecycleBinCount();
    NoHooks hooks;
    {
        DialogAnswerer yes(IDYES);
        EXPECT_EQ(Workspace::DeleteSelection::run({{file(japanese).c_str(), false}}, hooks),
                  Workspace::DeleteSelection::deleted);
    }
    EXPECT_FALSE(exists(file(japanese)));
    EXPECT_TRUE(exists(file("abc.txt")));
    EXPECT_TRUE(exists(file("xyz.txt")));
    EXPECT_EQ(DesktopShell::platform().getRecycleBinCount(), before + 1);

    const uint32_t flags = DesktopShell::kAllowUndo | DesktopShell::kNoConfirmation |
                           DesktopShell::kSimpleProgress | DesktopShell::kNoConfirmMkdir;
    EXPECT_TRUE(DesktopShell::platform()
                    .fileOperation(DesktopShell::opRename, {file(umlaut).c_str()},
                                   file(greek).c_str(), flags)
                    .succeeded);
    EXPECT_EQ(readFile(file(greek)), umlaut);
    EXPECT_FALSE(exists(file("Omega.txt")));
}

TEST_F(ShellWine, RenamesStayInTheFolderAndReplaceNothing) {
    const std::string a = file("a.txt");
    const std::string b = file("b.txt");
    writeFile(a, "first");
    writeFile(b, "second");
    const uint32_t flags = DesktopShell::kAllowUndo | DesktopShell::kNoConfirmation | DesktopShell::kSimpleProgress |
                           DesktopShell::kNoConfirmMkdir;
    auto rename = [&](const std::string& to) {
        return DesktopShell::platform().fileOperation(DesktopShell::opRename, {a.c_str()}, to.c_str(), flags)
            .succeeded;
    };
    EXPECT_FALSE(rename(scratch + "\\..\\escaped.txt"));
    EXPECT_FALSE(exists(scratch + "\\..\\escaped.txt"));
    EXPECT_FALSE(rename(file("sub\\a.txt")));
    EXPECT_FALSE(rename(b));
    EXPECT_FALSE(rename(file("B.TXT")));
    EXPECT_EQ(readFile(a), "first");
    EXPECT_EQ(readFile(b), "second");

    EXPECT_TRUE(rename(file("c.txt")));
    EXPECT_FALSE(exists(a));
    EXPECT_EQ(readFile(file("c.txt")), "first");
}
