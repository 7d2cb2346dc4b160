// One context menu of the Windows shell: of items of one folder, or the background menu of a
// folder (the one that holds Paste). Its commands are put into a popup of its own with ids 1 to
// 29999 (offset = id - 1), so the program's own entries can follow from 30000 on. Owner-drawn
// and submenu items of IContextMenu2/3 are served through handleMessage while the popup is open.
#pragma once

#include "workspace/Shell.h"

#include <vector>

#include <windows.h>
#include <shlobj.h>

class Workspace::ShellContextMenu : public Workspace::ShellMenu {
public:
    static constexpr UINT kFirstId = 1;
    static constexpr UINT kLastId = 29999;

    // Null (with a trace line) when the shell offers no menu for these items. The shell's own
    // "rename" is left out: it edits a name in place in the shell's view, which the room has not
    // (the program's own Rename does it).
    static ShellContextMenu* forItems(const std::vector<String>& paths);
    // The background menu of a folder (view, paste, new, properties ...).
    static ShellContextMenu* forFolder(const String& folder);

    ~ShellContextMenu() override;
    ShellContextMenu(const ShellContextMenu&) = delete;
    ShellContextMenu& operator=(const ShellContextMenu&) = delete;

    String getVerb(int offset) override;
    bool invoke(int offset) override;
    bool invokeVerb(const String& verb) override;

    // The popup that holds the shell's commands; the program may append its own entries. It
    // lives as long as this object, or until takePopup hands it to the caller.
    HMENU getPopup() const { return popup; }
    HMENU takePopup();
    // 1, 2 or 3: IContextMenu, IContextMenu2 or IContextMenu3.
    int getVersion() const { return version; }
    // The window that the shell's dialogs and the invoked command belong to.
    void setOwner(HWND window) { owner = window; }
    // Lets the menu serve a message for its own items; true with the answer when it did.
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);

private:
    explicit ShellContextMenu(IContextMenu* menu);
    bool invokeWith(LPCSTR verb);
    // Takes the commands with this verb out of the popup, and a separator left doubled or last.
    void removeVerb(const char* verb);

    IContextMenu* menu = nullptr;
    IContextMenu2* menu2 = nullptr;
    IContextMenu3* menu3 = nullptr;
    int version = 1;
    HMENU popup = nullptr;
    HWND owner = nullptr;
};
