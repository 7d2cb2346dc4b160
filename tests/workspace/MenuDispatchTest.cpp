// Carrying out a popup's chosen id through a fake shell menu: which ids reach the shell, the
// owner or the program's own clipboard code.
#include "workspace/ShellMenuCommand.h"

#include "FakeShell.h"

#include <gtest/gtest.h>

#include <map>

using ShellMenuCommand = Workspace::ShellMenuCommand;

namespace {

struct FakeMenu : Workspace::ShellMenu {
    std::map<int, String> verbs;
    std::vector<int> invoked;
    bool invokeSucceeds = true;

    // An offset without an entry gives an empty verb, as with the last shell id, which must then
    // be neither cut, copy nor filtered and go to the shell.
    String getVerb(int offset) override {
        auto it = verbs.find(offset);
        return it == verbs.end() ? String() : it->second;
    }
    bool invoke(int offset) override {
        // Recorded before the outcome is known, so the refused case still shows that offset 0 was
        // tried.
        invoked.push_back(offset);
        return invokeSucceeds;
    }
    bool invokeVerb(const String&) override { return false; }
};

// Stands for a caller that carries out some verbs itself. Only offset 11, chosen as id 12, matches
// it.
bool handlesRename(const String& verb) { return verb == "rename"; }

}  // namespace

TEST(MenuDispatch, RoutesIdsByRangeAndCutOrCopyByVerb) {
    const std::vector<String> paths = {"C:\\users\\me\\Desktop\\a.txt"};
    struct Case {
        int id;
        bool withMenu;
        bool withPaths;
        bool invokeSucceeds;
        ShellMenuCommand::Action action;
        int invokedOffset;  // -1: the shell menu is not invoked
        int effect;         // clipboard effect put, -1 for none
        const char* what;
    };
    // A menu offset is the id minus one: id 25 asks for the verb at offset 24. Ids 1 to 29999
    // belong to the shell menu and those from 30000 to the owner, but without a shell menu even id
    // 5 is the owner's. Cut is recognised by its verb, so id 8 at offset 7 works like id 25, and
    // without paths it falls through to the shell.
    const Case cases[] = {
        {0, true, true, true, ShellMenuCommand::cancelled, -1, -1, "cancelled"},
        {1, true, true, true, ShellMenuCommand::shellCommand, 0, -1, "first shell id"},
        {25, true, true, true, ShellMenuCommand::cutFiles, -1, 2, "cut at the usual offset"},
        {26, true, true, true, ShellMenuCommand::copyFiles, -1, 1, "copy at the usual offset"},
        {8, true, true, true, ShellMenuCommand::cutFiles, -1, 2, "cut at another offset"},
        {25, true, false, true, ShellMenuCommand::shellCommand, 24, -1, "cut without paths"},
        {27, true, true, true, ShellMenuCommand::shellCommand, 26, -1, "paste"},
        {12, true, true, true, ShellMenuCommand::filtered, -1, -1, "a verb the caller handles"},
        {29999, true, true, true, ShellMenuCommand::shellCommand, 29998, -1, "last shell id"},
        {30000, true, true, true, ShellMenuCommand::ownerCommand, -1, -1, "first own id"},
        {30006, true, true, true, ShellMenuCommand::ownerCommand, -1, -1, "an own id"},
        {5, false, true, true, ShellMenuCommand::ownerCommand, -1, -1, "a popup of own items"},
        {1, true, true, false, ShellMenuCommand::failed, 0, -1, "the shell refuses"},
    };
    for (const Case& c : cases) {
        // A new shell and menu for each case, so no clipboard effect or recorded call is carried
        // over from the one before.
        FakeShell shell;
        FakeMenu menu;
        menu.verbs = {{0, "open"}, {7, "cut"}, {11, "rename"}, {24, "cut"}, {25, "copy"},
                      {26, "paste"}};
        menu.invokeSucceeds = c.invokeSucceeds;
        const ShellMenuCommand::Action action = ShellMenuCommand::run(
            c.id, c.withMenu ? &menu : nullptr, c.withPaths ? paths : std::vector<String>(),
            handlesRename);
        EXPECT_EQ(action, c.action) << c.what;
        // An expected offset of -1 means the list must be empty. Otherwise it must hold that one
        // offset, so a second invocation would fail as well.
        EXPECT_EQ(menu.invoked, c.invokedOffset < 0 ? std::vector<int>()
                                                    : std::vector<int>{c.invokedOffset})
            << c.what;
        EXPECT_EQ(shell.clipboardEffect, c.effect) << c.what;
        // The clipboard's contents are compared only where an effect is expected; the other cases
        // check just that no effect was put.
        if (c.effect >= 0) {
            EXPECT_EQ(shell.clipboard, std::vector<std::string>{paths[0].c_str()}) << c.what;
        }
    }
}
