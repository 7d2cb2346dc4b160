// The menu commands' handlers.
#include "app/win32/AppCommands.h"

#include "app/win32/Application.h"
#include "app/win32/Dialogs.h"
#include "app/win32/WorkspaceCalls.h"
#include "base/Log.h"

namespace {
HINSTANCE programInstance() { return GetModuleHandleA(nullptr); }
}  // namespace

void AppCommands::exit() { DestroyWindow(window); }

void AppCommands::showKeyboardDialog() {
    if (!Dialogs::bringToFront(Dialogs::keyboardDialog()))
        Dialogs::showKeyboardLayout(programInstance(), window);
}

void AppCommands::showNextTip() {
    TipsState* tips = Application::get().getTips();
    if (tips && tips->next(true))
        Log::info("Tip %i of %i", tips->getCurrent(), tips->getCount());
    else
        Log::info("No tip to show");
}

void AppCommands::showInfoDialog() {
    if (Dialogs::bringToFront(Dialogs::infoDialog())) return;
    Application& application = Application::get();
    Dialogs::showInfo(programInstance(), window, application.getVersion().c_str(),
                      application.getDate().c_str());
}

void AppCommands::showSettings() { Log::info("No settings dialog in this build"); }

void AppCommands::showRenameDialog() {
    Dialogs::RenameTarget* target = WorkspaceCalls::renameTarget();
    if (target)
        Dialogs::showRename(programInstance(), window, target);
    else
        Log::info("No desktop selection to rename");
}

void AppCommands::toggleShowFilename() { WorkspaceCalls::toggleShowFilename(); }
void AppCommands::setWastebasketStyle(int style) { WorkspaceCalls::setWastebasketStyle(style); }
void AppCommands::setStandardSize() { WorkspaceCalls::setStandardSize(); }
void AppCommands::rotateToStandard() { WorkspaceCalls::rotateToStandard(); }
