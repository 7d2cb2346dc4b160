// The desktop model's calls, forwarded to the application's workspace. The workspace runs the
// engine's passes itself (physics, widgets, listener; shadows, environment maps, entities), so
// nothing here runs them again. Before the workspace exists, or once it is gone, the calls do
// nothing.
#include "app/win32/WorkspaceCalls.h"

#include "app/win32/Application.h"
#include "base/Log.h"
#include "workspace/DesktopItem.h"
#include "workspace/Icon.h"
#include "workspace/IconSet.h"
#include "workspace/Shell.h"
#include "workspace/DesktopSymbols.h"
#include "workspace/Workspace.h"
#include "workspace/win32/ShellNotifications.h"


namespace WorkspaceCalls {

namespace {
Workspace* workspace() { return Application::get().getWorkspace(); }

// The workspace once init has run; the input and command calls need its room and icons.
Workspace* ready() {
    // A workspace that exists but has not run init counts as absent, so callers test one pointer
    // for both cases.
    Workspace* w = workspace();
    return w && w->isInitialised() ? w : nullptr;
}

// The rename dialog's view of the icons the menu acted on (the selection and its target): the
// first of them.
class SelectionRename : public Dialogs::RenameTarget {
public:
    int selectedCount() override {
        Workspace* w = ready();
        return w ? (int)w->getCommandIcons().size() : 0;
    }
    String displayName() override {
        Workspace::DesktopItem* item = first();
        if (!item) return String();
        if (Workspace::Icon* icon = dynamic_cast<Workspace::Icon*>(item)) return icon->getDisplayName();
        return item->getName();
    }
    // The icon takes the new path at once and keeps its place, size, label and selection.
    bool rename(const char* newName) override {
        Workspace::DesktopItem* item = first();
        return item && ready()->getIconSet().rename(item, String(newName));
    }

private:
    Workspace::DesktopItem* first() {
        Workspace* w = ready();
        if (!w) return nullptr;
        const std::vector<Workspace::DesktopItem*> icons = w->getCommandIcons();
        return icons.empty() ? nullptr : icons.front();
    }
};

// Holds no state of its own, so this one instance serves every dialog and its address stays valid
// after the workspace is gone.
SelectionRename renameView;
}  // namespace

void init() {
    Workspace* w = workspace();
    if (!w) return;
    w->init();
    Log::info("Icons created: %u", (unsigned)w->getIcons().size());
}

void free() {
    Workspace* w = workspace();
    if (w && w->isInitialised()) w->free();
}

bool isInitialised() { return ready() != nullptr; }

void update() {
    if (Workspace* w = ready()) w->update();
}

void update(const PointerReading& pointer) {
    if (Workspace* w = ready()) w->update(pointer);
}

void render() {
    if (Workspace* w = ready()) w->render();
}

void updatePickRay(const PointerReading& pointer) {
    if (Workspace* w = ready()) w->updatePickRay(pointer);
}

void notePointer(uint32_t when, int x, int y) {
    if (Workspace* w = ready()) w->notePointer(when, x, y);
}

uint32_t untilTimedWork(uint32_t now) {
    Workspace* w = ready();
    // Without a workspace the result is the largest 32-bit value, so a caller taking the minimum
    // of several waits is not shortened by it.
    return w ? w->untilTimedWork(now) : UINT32_MAX;
}

bool needsRedraw() {
    Workspace* w = ready();
    return w && w->needsRedraw();
}
bool leftButton() {
    Workspace* w = ready();
    return w && w->isLeftButtonDown();
}
bool rightButton() {
    Workspace* w = ready();
    return w && w->isRightButtonDown();
}

void onLeftButtonDown() {
    if (Workspace* w = ready()) w->onLeftButtonDown();
}
void onLeftButtonUp() {
    if (Workspace* w = ready()) w->onLeftButtonUp();
}
void onRightButtonDown() {
    if (Workspace* w = ready()) w->onRightButtonDown();
}
void onRightButtonUp() {
    if (Workspace* w = ready()) w->onRightButtonUp();
}
void onDoubleClick() {
    if (Workspace* w = ready()) w->onDoubleClick();
}
void onContextMenu() {
    if (Workspace* w = ready()) w->onContextMenu();
}

bool onKeyDown(unsigned key) {
    Workspace* w = ready();
    // False without a workspace, so the key counts as not handled.
    return w && w->onKeyDown(key);
}

// The shell's notification message, in the form the workspace registered for: its two item
// lists are turned into paths for the icon set.
void onShellNotify(WPARAM wParam, LPARAM lParam) {
    Workspace* w = ready();
    if (!w) return;
    Workspace::Shell::Notification notification;
    if (!Workspace::ShellNotifications::read(wParam, lParam, notification)) {
        Log::info("A shell notification without item lists");
        return;
    }
    w->onShellNotify(notification.event, notification.path1, notification.path2);
}

void onDropFiles(const std::vector<String>& paths) {
    if (Workspace* w = ready())
        w->onDropFiles(paths);
    else
        Log::info("%u dropped files not moved: no desktop yet", (unsigned)paths.size());
}

Dialogs::RenameTarget* renameDialogTarget() { return ready() ? &renameView : nullptr; }
void toggleShowFilename() {
    if (Workspace* w = ready()) w->toggleSelectionShowFilename();
}
void setWastebasketStyle(int style) {
    if (Workspace* w = ready()) w->setWastebasketStyle(style);
}
void setStandardSize() {
    if (Workspace* w = ready()) w->setSelectionStandardSize();
}
void rotateToStandard() {
    if (Workspace* w = ready()) w->rotateSelectionToStandard();
}

void setShowThrowInPoint(int flag) {
    if (Workspace* w = workspace()) w->setShowThrowInPoint(flag);
}
void updateSpecialIcons() {
    if (Workspace* w = ready()) w->updateSpecialIcons();
}

String specialItemName(int symbol) {
    const Workspace::DesktopSymbols::Item* item = Workspace::DesktopSymbols::ofSymbol(symbol);
    return item ? Workspace::Icon::getSpecialDisplayName(item->type) : String();
}

}  // namespace WorkspaceCalls
