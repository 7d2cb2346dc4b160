// The calls the window procedure, the main loop, the menu commands and the settings dialog's host
// make into the desktop model, in one place; each does nothing before the workspace is
// initialised or once it is freed. The start-up builds and connects the workspace itself
// (Startup.cpp).
#pragma once

#include "app/win32/Dialogs.h"
#include "base/PointerReading.h"
#include "base/String.h"

#include <windows.h>

#include <cstdint>
#include <vector>


namespace WorkspaceCalls {

void init();
void free();
bool isInitialised();
// Without a reading, the pointer is read afresh (the message handlers); the main loop hands its
// pass's one reading.
void update();
void update(const PointerReading& pointer);
void render();
void updatePickRay(const PointerReading& pointer);

// A mouse message's point (screen pixels) and time, for the desktop's idle time.
void notePointer(uint32_t when, int x, int y);
// Milliseconds until the desktop has timed work; the longest wait when there is no desktop.
uint32_t untilTimedWork(uint32_t now);

// What the redraw rule asks of the desktop: whether it needs frames (something moves or waits to
// be drawn, a button is held, a lasso is drawn); false without a desktop.
bool needsRedraw();
bool leftButton();
bool rightButton();

void onLeftButtonDown();
void onLeftButtonUp();
void onRightButtonDown();
void onRightButtonUp();
// Opens the item under the cursor (double click and Return).
void onDoubleClick();
void onContextMenu();
// The desktop's keys (Return, Delete, F2, F5, Ctrl+X, Ctrl+C, Ctrl+V); true when handled.
bool onKeyDown(unsigned key);
void onShellNotify(WPARAM wParam, LPARAM lParam);

// Files dropped from another program: moved onto the desktop.
void onDropFiles(const std::vector<String>& paths);

// What the rename dialog renames; null without a desktop selection.
Dialogs::RenameTarget* renameDialogTarget();
// The menu commands aimed at the desktop's icons and wastebasket.
void toggleShowFilename();
void setWastebasketStyle(int style);
void setStandardSize();
void rotateToStandard();

// The settings dialog's calls: the throw-in point's marker while its page is shown, and the
// special items switched on or off after OK.
void setShowThrowInPoint(int flag);
void updateSpecialIcons();
// A special item's name as its icon shows it, by its flag in "Desktop Symbols" (0 My Computer,
// 1 Internet Explorer, 2 Network, 3 My Documents): the Icons page labels its check boxes with it.
String specialItemName(int symbol);

}  // namespace WorkspaceCalls
