// The settings dialog's calls into the running program.
#include "app/win32/ApplicationDialogHost.h"

#include "app/InfoToolTip.h"
#include "app/win32/Application.h"
#include "app/win32/WorkspaceCalls.h"
#include "SettingsControlIds.h"

void ApplicationDialogHost::setShowThrowInPoint(int flag) { WorkspaceCalls::setShowThrowInPoint(flag); }

void ApplicationDialogHost::updateSpecialIcons() { WorkspaceCalls::updateSpecialIcons(); }

String ApplicationDialogHost::specialItemName(int item) { return WorkspaceCalls::specialItemName(item); }

// The balloon is relabelled here so the dialog's preview of the view shows the new language while
// the dialog is still open; the tray menu and the widgets follow when the main window handles the
// posted message.
void ApplicationDialogHost::refreshLanguage() {
    if (InfoToolTip* balloon = Application::get().getInfoToolTip()) balloon->refreshTexts();
    if (window) PostMessageA(window, WM_SETTINGS_REFRESH_TEXTS, 0, 0);
}
