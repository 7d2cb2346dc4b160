// The Windows shell behind the desktop's shell seam: special folders, folder listings, the
// extension option, special display names, file operations, ShellExecute and the Recycle Bin.
// Context menus, the clipboard's file lists and folder watching are not offered by this shell:
// those calls fail with one trace line each, and the desktop runs without them.
#include "workspace/Shell.h"

#include "base/Log.h"

#include <cstring>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace {

String terminatedList(const std::vector<String>& paths) {
    String list;
    for (const String& path : paths) {
        list.append(path.c_str(), path.getLength());
        list.append("", 1);
    }
    list.append("", 1);
    return list;
}

class WindowsShell : public Workspace::Shell {
public:
    String getSpecialFolderPath(int csidl) override {
        char buffer[MAX_PATH] = {};
        if (!SHGetSpecialFolderPathA(nullptr, buffer, csidl, FALSE)) {
            Log::info("Shell: no path for special folder %i", csidl);
            return "";
        }
        return normalisePath(String(buffer));
    }

    bool listFolder(const String& folder, std::vector<Entry>& entries) override {
        entries.clear();
        if (folder.isEmpty()) return false;
        String pattern = normalisePath(folder) + "\\*";
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) {
            // An empty folder still lists "." and ".."; no first entry means it cannot be read.
            Log::info("Shell: folder %s cannot be listed (error %lu)", folder.c_str(),
                      GetLastError());
            return false;
        }
        do {
            if (!std::strcmp(data.cFileName, ".") || !std::strcmp(data.cFileName, "..")) continue;
            Entry entry;
            entry.name = data.cFileName;
            entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            entries.push_back(entry);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return true;
    }

    bool isExtensionShown() override {
        SHELLFLAGSTATE state = {};
        SHGetSettings(&state, SSF_SHOWEXTENSIONS);
        return state.fShowExtensions != 0;
    }

    String getSpecialDisplayName(int item) override {
        String path = getSpecialItemPath(item);
        if (path.isEmpty()) return "";
        IShellFolder* desktop = nullptr;
        if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return "";
        WCHAR wide[MAX_PATH] = {};
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        LPITEMIDLIST list = nullptr;
        String name;
        if (SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &list, nullptr)) &&
            list) {
            STRRET text;
            char buffer[MAX_PATH] = {};
            if (SUCCEEDED(desktop->GetDisplayNameOf(list, SHGDN_NORMAL, &text)) &&
                SUCCEEDED(StrRetToBufA(&text, list, buffer, MAX_PATH)))
                name = buffer;
            CoTaskMemFree(list);
        }
        desktop->Release();
        if (name.isEmpty()) Log::info("Shell: no display name for special item %i", item);
        return name;
    }

    OperationResult fileOperation(Operation operation, const std::vector<String>& from,
                                  const String& to, uint32_t flags) override {
        OperationResult result;
        if (from.empty()) return result;
        String source = terminatedList(from);
        String target = to;
        target.includeTerminator();
        SHFILEOPSTRUCTA op = {};
        op.hwnd = GetActiveWindow();
        op.wFunc = UINT(operation);
        op.pFrom = source.c_str();
        op.pTo = to.isEmpty() ? nullptr : target.c_str();
        op.fFlags = FILEOP_FLAGS(flags);
        const int answer = SHFileOperationA(&op);
        result.aborted = op.fAnyOperationsAborted != FALSE;
        result.succeeded = answer == 0 && !result.aborted;
        if (answer != 0) Log::info("Shell: file operation %i failed (%i)", int(operation), answer);
        return result;
    }

    bool execute(const String& verb, const String& file, const String& parameters,
                 int showCommand) override {
        HINSTANCE answer = ShellExecuteA(GetActiveWindow(), verb.isEmpty() ? nullptr : verb.c_str(),
                                         file.c_str(),
                                         parameters.isEmpty() ? nullptr : parameters.c_str(),
                                         nullptr, showCommand);
        return reinterpret_cast<INT_PTR>(answer) > 32;
    }

    int64_t getRecycleBinCount() override {
        SHQUERYRBINFO info = {};
        info.cbSize = sizeof(info);
        if (FAILED(SHQueryRecycleBinA(nullptr, &info))) return -1;
        return info.i64NumItems;
    }

    bool emptyRecycleBin() override {
        return SUCCEEDED(SHEmptyRecycleBinA(GetActiveWindow(), nullptr, 0));
    }

    Workspace::ShellMenu* createItemMenu(const std::vector<String>&) override {
        return unavailable("context menus"), nullptr;
    }
    Workspace::ShellMenu* createFolderMenu(const String&) override {
        return unavailable("context menus"), nullptr;
    }
    bool putFiles(const std::vector<String>&, int) override { return unavailable("clipboard"); }
    int getDropEffect() override { return unavailable("clipboard"), -1; }
    bool getClipboardFiles(std::vector<String>&) override { return unavailable("clipboard"); }
    bool watchFolders(const String&, const String&) override {
        return unavailable("folder watching");
    }
    bool takeNotifications(std::vector<Notification>&) override { return false; }

private:
    bool unavailable(const char* what) {
        Log::info("Shell: %s are not available", what);
        return false;
    }
};

}  // namespace

Workspace::Shell& Workspace::Shell::platform() {
    static WindowsShell shell;
    return shell;
}
