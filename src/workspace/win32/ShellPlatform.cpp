// The Windows shell behind the desktop's shell seam: special folders, folder listings, the
// extension option, special display names, file operations, ShellExecute, the Recycle Bin, the
// shell's context menus, the clipboard's file lists and the watching of the desktop folders.
// COM is initialised by the program (or the test) before any of it is used.
//
// Every call that takes or gives a name is the wide-character one: the ANSI calls turn what the
// code page lacks into "?", which the file operation then reads as a wildcard. The shell's
// windows (confirmations, progress, errors) belong to the main window, also when that window is
// the child of another process's desktop window and not the active one.
#include "workspace/Shell.h"

#include "base/Log.h"
#include "base/win32/WideText.h"
#include "render/CD3D.h"
#include "workspace/ItemIdList.h"
#include "workspace/win32/Clipboard.h"
#include "workspace/win32/RegistryChangeWatch.h"
#include "workspace/win32/ShellContextMenu.h"
#include "workspace/win32/ShellNotifications.h"

#include <cwchar>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

// The device's window; none once it is gone (the shell's dialogs then have no owner).
HWND mainWindow() {
    const HWND window = reinterpret_cast<HWND>(CD3D::get().window);
    return window && IsWindow(window) ? window : nullptr;
}

// The paths, each followed by a zero, and one more zero; false for a path that is not UTF-8.
bool terminatedList(const std::vector<String>& paths, std::wstring& list) {
    list.clear();
    for (const String& path : paths) {
        std::wstring wide;
        if (!WideText::toWide(path, wide) || wide.empty()) return false;
        list += wide;
        list.push_back(L'\0');
    }
    list.push_back(L'\0');
    return true;
}

class WindowsShell : public Workspace::Shell {
public:
    String getSpecialFolderPath(int csidl) override {
        wchar_t buffer[MAX_PATH] = {};
        if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE)) {
            Log::info("Shell: no path for special folder %i", csidl);
            return "";
        }
        return normalisePath(WideText::fromWide(buffer));
    }

    bool listFolder(const String& folder, std::vector<Entry>& entries) override {
        entries.clear();
        std::wstring pattern;
        if (folder.isEmpty() || !WideText::toWide(normalisePath(folder) + "\\*", pattern))
            return false;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) {
            // An empty folder still lists "." and ".."; no first entry means it cannot be read.
            Log::info("Shell: folder %s cannot be listed (error %lu)", folder.c_str(),
                      GetLastError());
            return false;
        }
        do {
            if (!std::wcscmp(data.cFileName, L".") || !std::wcscmp(data.cFileName, L"..")) continue;
            Entry entry;
            entry.name = WideText::fromWide(data.cFileName);
            entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            entries.push_back(entry);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return true;
    }

    // The option lives in Explorer's Advanced key; its change signal spares the registry reads
    // of the once-a-second refresh.
    bool isExtensionShown() override {
        return extensionShown.get(extensionWatch.poll(), [] {
            SHELLFLAGSTATE state = {};
            SHGetSettings(&state, SSF_SHOWEXTENSIONS);
            return state.fShowExtensions != 0;
        });
    }

    String getSpecialDisplayName(int item) override {
        String path = getSpecialItemPath(item);
        if (path.isEmpty()) return "";
        IShellFolder* desktop = nullptr;
        if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return "";
        std::wstring wide;
        WideText::toWide(path, wide);
        LPITEMIDLIST list = nullptr;
        String name;
        if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, &wide[0], nullptr, &list,
                                                nullptr)) &&
            list) {
            STRRET text;
            wchar_t buffer[MAX_PATH] = {};
            if (SUCCEEDED(desktop->GetDisplayNameOf(list, SHGDN_NORMAL, &text)) &&
                SUCCEEDED(StrRetToBufW(&text, list, buffer, MAX_PATH)))
                name = WideText::fromWide(buffer);
            CoTaskMemFree(list);
        }
        desktop->Release();
        if (name.isEmpty()) Log::info("Shell: no display name for special item %i", item);
        return name;
    }

    OperationResult performFileOperation(Operation operation, const std::vector<String>& from,
                                         const String& to, uint32_t flags) override {
        OperationResult result;
        if (from.empty()) return result;
        for (const String& path : from)
            if (path.isEmpty()) return refused("an empty source path"), result;
        if (operation == opRename && !renameAllowed(from, to)) return result;
        if ((operation == opMove || operation == opCopy) && to.isEmpty())
            return refused("a move or copy without destination"), result;
        std::vector<String> sources;
        for (const String& path : from) sources.push_back(normalisePath(path));
        std::wstring source, target;
        if (!terminatedList(sources, source) ||
            (!to.isEmpty() && !terminatedList({normalisePath(to)}, target)))
            return refused("a path that is not UTF-8"), result;
        SHFILEOPSTRUCTW op = {};
        op.hwnd = mainWindow();
        op.wFunc = UINT(operation);
        op.pFrom = source.c_str();
        op.pTo = to.isEmpty() ? nullptr : target.c_str();
        op.fFlags = FILEOP_FLAGS(flags);
        const int answer = SHFileOperationW(&op);
        result.aborted = op.fAnyOperationsAborted != FALSE;
        result.succeeded = answer == 0 && !result.aborted;
        if (answer != 0) Log::info("Shell: file operation %i failed (%i)", int(operation), answer);
        return result;
    }

    bool execute(const String& verb, const String& file, const String& parameters,
                 int showCommand) override {
        std::wstring wideVerb, wideFile, wideParameters;
        if (!WideText::toWide(verb, wideVerb) || !WideText::toWide(file, wideFile) ||
            !WideText::toWide(parameters, wideParameters)) {
            Log::info("Shell: %s not opened: not UTF-8", file.c_str());
            return false;
        }
        HINSTANCE answer = ShellExecuteW(
            mainWindow(), wideVerb.empty() ? nullptr : wideVerb.c_str(), wideFile.c_str(),
            wideParameters.empty() ? nullptr : wideParameters.c_str(), nullptr, showCommand);
        // Answers up to 32 are the shell's errors (31: no program for the file's kind).
        const INT_PTR code = reinterpret_cast<INT_PTR>(answer);
        if (code <= 32) Log::info("Shell: %s not opened (answer %i)", file.c_str(), int(code));
        return code > 32;
    }

    int64_t getRecycleBinCount() override {
        SHQUERYRBINFO info = {};
        info.cbSize = sizeof(info);
        if (FAILED(SHQueryRecycleBinW(nullptr, &info))) return -1;
        return info.i64NumItems;
    }

    // The shell asks without an owner and plays no sound: the program plays the user's own
    // sound for it afterwards.
    bool emptyRecycleBin() override {
        return SUCCEEDED(SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOSOUND));
    }

    Workspace::ShellMenu* createItemMenu(const std::vector<String>& paths) override {
        return Workspace::ShellContextMenu::forItems(paths);
    }
    // Its commands' windows (a paste's progress and questions) belong to the main window.
    Workspace::ShellMenu* createFolderMenu(const String& folder) override {
        Workspace::ShellContextMenu* menu = Workspace::ShellContextMenu::forFolder(folder);
        if (menu) menu->setOwner(mainWindow());
        return menu;
    }

    bool putFiles(const std::vector<String>& paths, int effect) override {
        return Workspace::Clipboard::putFiles(paths, effect);
    }
    int getDropEffect() override { return Workspace::Clipboard::getDropEffect(); }
    ClipboardRead getClipboardFiles(std::vector<String>& paths) override {
        return Workspace::Clipboard::getFiles(paths);
    }
    // The system's own counter: one question, where reading the list opens the clipboard.
    uint32_t getClipboardSequence() override { return GetClipboardSequenceNumber(); }

    bool registerNotifications(const String& userFolder, const String& commonFolder) override {
        const HWND window = mainWindow();
        if (!window) {
            Log::info("Shell notifications: no main window to report to");
            return false;
        }
        return Workspace::ShellNotifications::registerFolders(window, {userFolder, commonFolder});
    }

    // The shell's own change notifications reach no one under some shells; the file system's
    // change handles of both folders always do, and tell which folder to read again.
    bool watchFolders(const String& userFolder, const String& commonFolder) override {
        stopWatching();
        for (const String& folder : {userFolder, commonFolder}) {
            std::wstring wide;
            if (folder.isEmpty() || !WideText::toWide(folder, wide)) continue;
            HANDLE change = FindFirstChangeNotificationW(
                wide.c_str(), FALSE,
                FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                    FILE_NOTIFY_CHANGE_ATTRIBUTES);
            if (change == INVALID_HANDLE_VALUE) {
                Log::info("Shell: folder %s cannot be watched (error %lu)", folder.c_str(),
                          GetLastError());
                continue;
            }
            watches.push_back({change, normalisePath(folder)});
        }
        return !watches.empty();
    }

    // One wait over every handle answers the usual case, nothing changed, with one question to
    // the system instead of one per folder. The wait names the first changed folder (counted as
    // taken, whether or not the wait reset it); only the folders after it are asked again.
    bool takeNotifications(std::vector<Notification>& notifications) override {
        HANDLE handles[MAXIMUM_WAIT_OBJECTS];
        DWORD count = 0;
        for (const Watch& watch : watches)
            if (count < MAXIMUM_WAIT_OBJECTS) handles[count++] = watch.change;
        if (count == 0) return false;
        const DWORD first = WaitForMultipleObjects(count, handles, FALSE, 0) - WAIT_OBJECT_0;
        if (first >= count) return false;
        for (DWORD i = first; i < count; ++i) {
            if (i != first && WaitForSingleObject(handles[i], 0) != WAIT_OBJECT_0) continue;
            Notification notification;
            notification.event = kUpdateFolder;
            notification.path1 = watches[i].folder;
            notifications.push_back(notification);
            FindNextChangeNotification(handles[i]);
        }
        return true;
    }

    ~WindowsShell() override { stopWatching(); }

private:
    struct Watch {
        HANDLE change;
        String folder;
    };

    void stopWatching() {
        for (Watch& watch : watches) FindCloseChangeNotification(watch.change);
        watches.clear();
    }

    bool refused(const char* what) {
        Log::info("Shell: file operation with %s refused", what);
        return false;
    }

    // A rename keeps the item in its folder and never replaces another item: the operation's
    // flags answer every question of the shell with yes, an overwrite included.
    bool renameAllowed(const std::vector<String>& from, const String& to) {
        if (from.size() != 1 || to.isEmpty()) return refused("not one source and one name");
        const String source = normalisePath(from[0]);
        const String target = normalisePath(to);
        const String name = fileNamePart(target);
        if (name.isEmpty() || name == "." || name == ".." || target.find("\\..\\") >= 0 ||
            !samePath(Workspace::ItemIdList::parentFolder(source),
                      Workspace::ItemIdList::parentFolder(target)))
            return refused("a new name outside the item's folder");
        std::wstring wideTarget;
        if (!WideText::toWide(target, wideTarget)) return refused("a new name that is not UTF-8");
        if (!samePath(source, target) &&
            GetFileAttributesW(wideTarget.c_str()) != INVALID_FILE_ATTRIBUTES)
            return refused("a new name that is taken");
        return true;
    }

    std::vector<Watch> watches;
    RegistryChangeWatch extensionWatch{
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced"};
    WatchedSetting extensionShown;
};

}  // namespace

Workspace::Shell& Workspace::Shell::platform() {
    static WindowsShell shell;
    return shell;
}
