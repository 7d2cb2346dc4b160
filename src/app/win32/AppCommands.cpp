// The menu commands' handlers.
#include "app/win32/AppCommands.h"

#include "app/InfoToolTip.h"
#include "app/win32/Application.h"
#include "app/win32/Dialogs.h"
#include "app/win32/WorkspaceCalls.h"
#include "base/Log.h"
#include "settings/Settings.h"

namespace {
// A null name yields the module of the running process's executable.
HINSTANCE programInstance() { return GetModuleHandleA(nullptr); }
}  // namespace

// DestroyWindow works only on the thread that created the window, so this command has to run
// there.
void AppCommands::exit() { DestroyWindow(window); }

void AppCommands::showKeyboardDialog() {
    // A new dialog is made only when there is no open one to bring forward.
    if (!Dialogs::bringToFront(Dialogs::keyboardDialog()))
        Dialogs::showKeyboardLayout(programInstance(), window);
}

void AppCommands::showNextTip() {
    InfoToolTip* tips = Application::get().getInfoToolTip();
    if (!tips) {
        Log::info("No tips balloon to show a tip");
        return;
    }
    tips->showFromTray();
    // Asked after the call, because showFromTray() can end without a visible balloon; the number
    // logged is the one current by then.
    if (tips->isShown())
        Log::info("Tip %i of %i", tips->state().getCurrent(), tips->state().getCount());
    else
        Log::info("No tip to show");
}

void AppCommands::showInfoDialog() {
    if (Dialogs::bringToFront(Dialogs::infoDialog())) return;
    Application& application = Application::get();
    Dialogs::showInfo(programInstance(), window, application.getVersion().c_str(),
                      application.getDate().c_str());
}

// Modal over the main window (the dialog host's owner); a second command while it is open brings
// it to the front.
void AppCommands::showSettings() {
    Log::info("Settings dialog");
    Settings::get().showDialog();
}

void AppCommands::showRenameDialog() {
    Dialogs::RenameTarget* target = WorkspaceCalls::renameDialogTarget();
    if (target)
        Dialogs::showRename(programInstance(), window, target);
    else
        Log::info("No desktop selection to rename");
}

// These four pass straight on to WorkspaceCalls and do not use the window held here.
void AppCommands::toggleShowFilename() { WorkspaceCalls::toggleShowFilename(); }
void AppCommands::setWastebasketStyle(int style) { WorkspaceCalls::setWastebasketStyle(style); }
void AppCommands::setStandardSize() { WorkspaceCalls::setStandardSize(); }
void AppCommands::rotateToStandard() { WorkspaceCalls::rotateToStandard(); }
