// An in-memory shell for the desktop's tests: folders with their entries, special folder paths,
// the extension option, a clipboard, and a record of the file operations, the items opened and
// the folder menus' verbs asked for.
#pragma once

#include "workspace/Shell.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class FakeShell : public Workspace::Shell {
public:
    // Holds its own copies of the paths, so a record stays readable after the caller's strings are
    // gone. The name hides the base class's Operation, which is why fileOperation spells that one
    // out in full.
    struct Operation {
        int operation;
        std::vector<std::string> from;
        std::string to;
        uint32_t flags;
    };

    std::map<int, std::string> specialFolders;
    std::map<std::string, std::vector<Entry>> folders;  // a missing folder cannot be listed
    bool extensionsShown = true;
    std::vector<Operation> operations;
    std::vector<std::string> executed;  // "verb|file|parameters" of every execute
    bool operationsSucceed = true;
    int emptied = 0;
    std::vector<std::vector<std::string>> itemMenus;  // the paths of each item menu asked for
    std::vector<std::string> clipboard;
    int clipboardEffect = -1;
    // The clipboard's change counter; 0 (none kept) until a test sets it, putFiles steps it on.
    uint32_t clipboardSequence = 0;
    bool clipboardBusy = false;  // another program holds the clipboard open
    std::map<int, std::string> specialNames{{myComputer, "My Computer"}};
    bool watchable = false;
    bool notifying = false;                                    // registerNotifications' answer
    std::vector<std::pair<std::string, std::string>> registered;  // the folders of each call
    std::vector<Notification> changes;  // handed out by the next takeNotifications
    bool aborted = false;               // the user cancels every operation
    std::vector<std::string> folderVerbs;  // "folder: verb" of each verb run on a folder's menu
    // Runs while an operation is under way (the shell's dialogs would be open).
    std::function<void(const Operation&)> onOperation;

    FakeShell() { use(this); }
    ~FakeShell() override { use(nullptr); }

    // A second call for the same path appends to its entries, whereas a second call for the same
    // csidl replaces the path it stands for.
    void addFolder(int csidl, const std::string& path, std::vector<std::pair<std::string, bool>> items) {
        specialFolders[csidl] = path;
        std::vector<Entry>& list = folders[path];
        for (auto& item : items) {
            Entry entry;
            entry.name = item.first.c_str();
            entry.isFolder = item.second;
            list.push_back(entry);
        }
    }

    String getSpecialFolderPath(int csidl) override {
        auto it = specialFolders.find(csidl);
        return it == specialFolders.end() ? String() : String(it->second.c_str());
    }
    bool listFolder(const String& folder, std::vector<Entry>& entries) override {
        for (auto& listed : folders) {
            if (samePath(String(listed.first.c_str()), folder)) {
                entries = listed.second;
                return true;
            }
        }
        return false;
    }
    // Moved files are listed in the destination folder when it is one of the listed ones.
    void moveInto(const std::vector<String>& from, const String& to) {
        for (auto& listed : folders)
            if (samePath(String(listed.first.c_str()), to))
                for (const String& path : from) {
                    Entry entry;
                    entry.name = fileNamePart(path);
                    listed.second.push_back(entry);
                }
    }
    // A rename reaches the listed folder as it would reach the disk.
    void renameEntry(const String& from, const String& to) {
        const String name = fileNamePart(from);
        const String folder(from.c_str(), from.getLength() - name.getLength() - 1);
        for (auto& listed : folders)
            if (samePath(String(listed.first.c_str()), folder))
                for (Entry& entry : listed.second)
                    if (samePath(entry.name, name)) entry.name = fileNamePart(to);
    }
    bool isExtensionShown() override { return extensionsShown; }
    String getSpecialDisplayName(int item) override {
        auto it = specialNames.find(item);
        return it == specialNames.end() ? String() : String(it->second.c_str());
    }
    OperationResult performFileOperation(Workspace::Shell::Operation operation,
                                         const std::vector<String>& from, const String& to,
                                         uint32_t flags) override {
        Operation op{operation, {}, to.c_str(), flags};
        for (const String& path : from) op.from.push_back(path.c_str());
        operations.push_back(op);
        if (operation == opRename && operationsSucceed && !aborted && from.size() == 1) renameEntry(from[0], to);
        if (operation == opMove && operationsSucceed && !aborted) moveInto(from, to);
        if (onOperation) onOperation(op);
        OperationResult result;
        result.succeeded = operationsSucceed;
        result.aborted = aborted;
        return result;
    }
    bool execute(const String& verb, const String& file, const String& parameters, int) override {
        executed.push_back(std::string(verb.c_str()) + "|" + file.c_str() + "|" + parameters.c_str());
        return true;
    }
    int64_t getRecycleBinCount() override { return 0; }
    bool emptyRecycleBin() override {
        ++emptied;
        return true;
    }
    Workspace::ShellMenu* createItemMenu(const std::vector<String>& paths) override {
        itemMenus.emplace_back();
        for (const String& path : paths) itemMenus.back().push_back(path.c_str());
        return nullptr;
    }
    // A folder's background menu whose verbs are only recorded.
    class FolderMenu : public Workspace::ShellMenu {
    public:
        FolderMenu(FakeShell& shell, const std::string& folder) : shell(shell), folder(folder) {}
        String getVerb(int) override { return String(); }
        bool invoke(int) override { return false; }
        bool invokeVerb(const String& verb) override {
            shell.folderVerbs.push_back(folder + ": " + verb.c_str());
            return true;
        }

    private:
        FakeShell& shell;
        std::string folder;
    };
    Workspace::ShellMenu* createFolderMenu(const String& folder) override { return new FolderMenu(*this, folder.c_str()); }
    bool putFiles(const std::vector<String>& paths, int effect) override {
        clipboard.clear();
        for (const String& path : paths) clipboard.push_back(path.c_str());
        clipboardEffect = effect;
        if (clipboardSequence) ++clipboardSequence;
        return true;
    }
    int getDropEffect() override { return clipboardEffect; }
    ClipboardRead getClipboardFiles(std::vector<String>& paths) override {
        paths.clear();
        if (clipboardBusy) return Shell::clipboardBusy;
        for (const std::string& path : clipboard) paths.push_back(path.c_str());
        return clipboard.empty() ? clipboardNoFiles : clipboardFiles;
    }
    uint32_t getClipboardSequence() override { return clipboardSequence; }
    bool registerNotifications(const String& user, const String& common) override {
        registered.push_back({user.c_str(), common.c_str()});
        return notifying;
    }
    bool watchFolders(const String&, const String&) override { return watchable; }
    bool takeNotifications(std::vector<Notification>& out) override {
        out.swap(changes);
        changes.clear();
        return !out.empty();
    }
};
