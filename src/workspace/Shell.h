// The seam between the desktop model and the Windows shell: special folders, the listing of the
// desktop folders, display names and the extension option, file operations, the Recycle Bin,
// context menus, the clipboard's file lists and change notifications. The platform's shell is
// reached through current(); tests install an in-memory shell with use().
//
// Paths crossing this seam use backslashes, as the shell gives them; Shell::normalisePath turns
// any other form into that one, and Shell::samePath compares two paths as the file system does.
// Names and paths are UTF-8 (base/Utf8.h): the platform's shell converts them at its own calls.
#pragma once

#include "base/String.h"
#include "workspace/Workspace.h"

#include <cstdint>
#include <string>
#include <vector>

class Workspace::Shell {
public:
    // CSIDL values of the folders the desktop uses.
    static constexpr int kDesktop = 0;
    static constexpr int kDesktopDirectory = 16;
    static constexpr int kCommonDesktopDirectory = 25;

    // Special item numbers (getSpecialItemPath, getSpecialDisplayName).
    enum SpecialItem { myComputer = 0, recycleBin = 1, desktop = 2, internetExplorer = 3,
                       network = 4, myDocuments = 5 };

    // SHFileOperation's operations and flags.
    enum Operation { opMove = 1, opCopy = 2, opDelete = 3, opRename = 4 };
    static constexpr uint32_t kNoConfirmation = 0x10;
    static constexpr uint32_t kAllowUndo = 0x40;
    static constexpr uint32_t kSimpleProgress = 0x100;
    static constexpr uint32_t kNoConfirmMkdir = 0x200;

    // Change notification events (SHCNE values).
    static constexpr int32_t kRenameItem = 0x1;
    static constexpr int32_t kCreate = 0x2;
    static constexpr int32_t kDelete = 0x4;
    static constexpr int32_t kMkdir = 0x8;
    static constexpr int32_t kAttributes = 0x800;
    static constexpr int32_t kUpdateItem = 0x2000;
    static constexpr int32_t kRenameFolder = 0x20000;
    // Something in a watched folder changed; path1 is the folder, which is to be read again.
    static constexpr int32_t kUpdateFolder = 0x1000;

    // Drop effects of the clipboard's file lists.
    static constexpr int kEffectCopy = 1;
    static constexpr int kEffectMove = 2;

    struct Entry {
        String name;
        bool isFolder = false;
    };

    struct OperationResult {
        bool succeeded = false;  // the shell reported no error
        bool aborted = false;    // the user cancelled
    };

    struct Notification {
        int32_t event = 0;
        String path1;  // "" when the item has no file-system path
        String path2;  // the new path of a rename
    };

    virtual ~Shell() = default;

    static Shell& current();
    // Installs a shell (tests); null goes back to the platform's.
    static void use(Shell* shell);
    static Shell& platform();

    // The folder's path, or "" when the shell has none (never a relative stand-in).
    virtual String getSpecialFolderPath(int csidl) = 0;
    // The entries of one folder, "." and ".." left out; false when the folder cannot be read.
    virtual bool listFolder(const String& folder, std::vector<Entry>& entries) = 0;
    // Explorer's option to show file name extensions.
    virtual bool isExtensionShown() = 0;
    // The display name of a special item; "" when the shell has none.
    virtual String getSpecialDisplayName(int item) = 0;

    // One file operation on a list of paths; to is "" for a delete. The shell's file operation
    // reads "*" and "?" as wildcards, and neither can be in a file's name: a request naming a
    // path with one of them is refused (a trace line, nothing done) before it reaches the shell.
    OperationResult fileOperation(Operation operation, const std::vector<String>& from,
                                  const String& to, uint32_t flags);
    // ShellExecute: verb ("" for the default), file, parameters, show command (SW_ value).
    virtual bool execute(const String& verb, const String& file, const String& parameters,
                         int showCommand) = 0;

    // The number of items in the Recycle Bin, -1 when it cannot be read.
    virtual int64_t getRecycleBinCount() = 0;
    virtual bool emptyRecycleBin() = 0;

    // The shell's context menu of items of one folder (or of a special item's path); null when
    // the shell offers none. The caller releases it.
    virtual ShellMenu* createItemMenu(const std::vector<String>& paths) = 0;
    // The background menu of a folder, which holds Paste; null when the shell offers none.
    virtual ShellMenu* createFolderMenu(const String& folder) = 0;

    // The clipboard's file list in the shell's formats, with its preferred drop effect.
    virtual bool putFiles(const std::vector<String>& paths, int effect) = 0;
    // The preferred drop effect, -1 when the clipboard holds none.
    virtual int getDropEffect() = 0;
    // What a read of the clipboard's file list found.
    enum ClipboardRead { clipboardNoFiles = 0, clipboardFiles = 1, clipboardBusy = 2 };
    // The files on the clipboard: clipboardNoFiles when it holds no (readable) file list,
    // clipboardBusy when another program holds it open.
    virtual ClipboardRead getClipboardFiles(std::vector<String>& paths) = 0;
    // The clipboard's change counter, which differs after every change of its contents; 0 when
    // the shell keeps none.
    virtual uint32_t getClipboardSequence() = 0;

    // Asks the shell to report the changes of both desktop folders (new, deleted and renamed
    // items, changed pictures) to the main window, whose window procedure hands them to
    // Workspace::onShellNotify; false when the shell refuses. A shell may accept and then report
    // nothing, so the folder watch stays on beside it.
    virtual bool registerNotifications(const String& userFolder, const String& commonFolder) = 0;
    // Starts watching both desktop folders for changes; false when that is not possible.
    virtual bool watchFolders(const String& userFolder, const String& commonFolder) = 0;
    // Moves the changes reported since the last call into the list; false when none.
    virtual bool takeNotifications(std::vector<Notification>& notifications) = 0;

    // Path helpers, the same on every platform.
    // True when the path holds "*" or "?".
    static bool hasWildcard(const String& path);
    // Backslashes for slashes; a network path keeps its two leading separators.
    static String normalisePath(const String& path);
    // Equal as file-system paths: either separator, ASCII letters in either case.
    static bool samePath(const String& a, const String& b);
    // A key for the path that is equal for two paths exactly when samePath holds (for lookups).
    static std::string pathKey(const String& path);
    // True when path lies directly in folder (not in a subfolder of it).
    static bool isInFolder(const String& folder, const String& path);
    // The text behind the last separator; the whole text when there is none.
    static String fileNamePart(const String& path);
    // The shell's parsing name of a special item, "" for any other number.
    static String getSpecialItemPath(int item);

protected:
    // The operation itself, once fileOperation has found the request sound.
    virtual OperationResult performFileOperation(Operation operation, const std::vector<String>& from,
                                                 const String& to, uint32_t flags) = 0;
};

// One shell context menu: its commands by offset (menu id - 1) and their verbs.
class Workspace::ShellMenu {
public:
    virtual ~ShellMenu() = default;
    // The verb of a command ("cut", "copy", "paste", ...), "" when it has none.
    virtual String getVerb(int offset) = 0;
    virtual bool invoke(int offset) = 0;
    virtual bool invokeVerb(const String& verb) = 0;
};
