// The shell of the platform-free build: there is no desktop, so every request fails safely and
// says so once in the trace log; the desktop then runs with no icons of its own.
#include "workspace/Shell.h"

#include "base/Log.h"

namespace {

class NoShell : public Workspace::Shell {
public:
    String getSpecialFolderPath(int) override { return missing("getSpecialFolderPath"), ""; }
    bool listFolder(const String&, std::vector<Entry>&) override { return missing("listFolder"); }
    bool isExtensionShown() override { return missing("isExtensionShown"), true; }
    String getSpecialDisplayName(int) override { return missing("getSpecialDisplayName"), ""; }
    OperationResult performFileOperation(Operation, const std::vector<String>&, const String&,
                                         uint32_t) override {
        missing("fileOperation");
        return OperationResult();
    }
    bool execute(const String&, const String&, const String&, int) override {
        return missing("execute");
    }
    int64_t getRecycleBinCount() override { return missing("getRecycleBinCount"), -1; }
    bool emptyRecycleBin() override { return missing("emptyRecycleBin"); }
    Workspace::ShellMenu* createItemMenu(const std::vector<String>&) override {
        return missing("createItemMenu"), nullptr;
    }
    Workspace::ShellMenu* createFolderMenu(const String&) override {
        return missing("createFolderMenu"), nullptr;
    }
    bool putFiles(const std::vector<String>&, int) override { return missing("putFiles"); }
    int getDropEffect() override { return missing("getDropEffect"), -1; }
    ClipboardRead getClipboardFiles(std::vector<String>&) override {
        return missing("getClipboardFiles"), clipboardNoFiles;
    }
    uint32_t getClipboardSequence() override { return 0; }
    bool registerNotifications(const String&, const String&) override {
        return missing("registerNotifications");
    }
    bool watchFolders(const String&, const String&) override { return missing("watchFolders"); }
    bool takeNotifications(std::vector<Notification>&) override { return false; }

private:
    // Returns false in every case, so a bool request can return it directly; told lets only the
    // first failing call reach the log.
    bool missing(const char* call) {
        if (!told) Log::info("Shell: no desktop shell in this build (%s fails)", call);
        told = true;
        return false;
    }
    bool told = false;
};

}  // namespace

Workspace::Shell& Workspace::Shell::platform() {
    static NoShell shell;
    return shell;
}
