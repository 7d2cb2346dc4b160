// The key table of the running desktop: each key goes through Workspace::onKeyDown with two icons
// selected and the pointer on one of them, and the test reads what the shell was asked for.
#include "workspace/WorkspaceFixture.h"

#include <string>

namespace {

using Shell = Workspace::Shell;

std::string fileName(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

class WorkspaceKeysTest : public WorkspaceTest {
protected:
    // In words: the clipboard's effect and files, the file operations, the items opened, the
    // verbs run on folder menus, and the icons drawn as cut.
    std::string asked() {
        std::string out;
        const auto add = [&](const std::string& text) { out += (out.empty() ? "" : "; ") + text; };
        const auto files = [](const std::vector<std::string>& paths) {
            std::string list;
            for (const std::string& path : paths) list += " " + fileName(path);
            return list;
        };
        if (shell.clipboardEffect != -1)
            add((shell.clipboardEffect == Shell::kEffectMove   ? std::string("cut")
                 : shell.clipboardEffect == Shell::kEffectCopy ? std::string("copy")
                                                                : "effect " + std::to_string(shell.clipboardEffect)) +
                files(shell.clipboard));
        for (const FakeShell::Operation& op : shell.operations)
            add((op.operation == Shell::opDelete ? std::string("delete") : "operation " + std::to_string(op.operation)) +
                files(op.from));
        // "verb|file|parameters" of each item opened.
        for (const std::string& run : shell.executed) add("open " + fileName(run.substr(0, run.rfind('|'))));
        for (const std::string& verb : shell.folderVerbs) add(verb);
        for (Workspace::DesktopItem* item : workspace->getIcons())
            if (roomIcon(item->getName().c_str())->isCut()) add(std::string("cut look ") + item->getName().c_str());
        return out;
    }
    void forget() {
        shell.clipboard.clear();
        shell.clipboardEffect = -1;
        shell.operations.clear();
        shell.executed.clear();
        shell.folderVerbs.clear();
        workspace->refresh(1);
    }
};

TEST_F(WorkspaceKeysTest, EachKeyActsOnTheSelectionThroughTheShell) {
    start({{"a.txt", false}, {"b.txt", false}, {"Pictures", true}});
    settle();

    struct Row {
        const char* what;
        uint32_t key;
        bool ctrl;
        bool handled;
        const char* asked;
    };
    const Row rows[] = {
        {"Ctrl+X cuts", 'X', true, true, "cut a.txt b.txt; cut look a.txt; cut look b.txt"},
        {"Ctrl+C copies", 'C', true, true, "copy a.txt b.txt"},
        {"Ctrl+V pastes into the desktop", 'V', true, true, "C:\\users\\me\\Desktop: paste"},
        {"Delete deletes the selection once", 0x2E, false, true, "delete a.txt b.txt"},
        {"Return opens the selection", 0x0D, false, true, "open a.txt; open b.txt"},
        {"X without Ctrl", 'X', false, false, ""},
        {"Ctrl+A is no command", 'A', true, false, ""},
        {"Ctrl+Delete deletes", 0x2E, true, true, "delete a.txt b.txt"},
        {"Ctrl+Return opens", 0x0D, true, true, "open a.txt; open b.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Workspace::Selection& selection = workspace->getSelection();
        selection.clear();
        selection.add(icon("a.txt"));
        selection.add(icon("b.txt"));
        pointAt(icon("a.txt"));
        pass();
        windows.hold(row.ctrl, false);
        const bool handled = workspace->onKeyDown(row.key);
        windows.hold(false, false);
        EXPECT_EQ(handled, row.handled);
        EXPECT_EQ(asked(), row.asked);
        forget();
    }
}

}  // namespace
