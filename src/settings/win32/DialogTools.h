// Dialog and window utilities shared by the settings dialog and the application shell: centring,
// check boxes, trackbars, a spin edit (an edit with a scroll bar inside its right edge), typed
// numbers, the tab-page background of visual styles, the open-picture dialog and the search for
// the shell's desktop list view. The helpers keep no state beyond the desktop handles.
#pragma once

#include "base/String.h"

#include <windows.h>

#include <cstdint>

namespace DialogTools {

// The shell's desktop windows; the list view is the parent of the program's main window.
struct DesktopHandles {
    HWND desktop = nullptr;
    HWND progman = nullptr;
    HWND defView = nullptr;
    HWND listView = nullptr;
};

// Finds the desktop list view: the first "SysListView32" child of the first "SHELLDLL_DefView"
// child of the top-level "Progman" window. A step that finds no window of its class takes the
// first child of the previous window instead (shells that name their windows differently).
void findDesktopListView();

// The handles of the last findDesktopListView; null where a step found nothing.
const DesktopHandles& getDesktopHandles();

// Moves the window, keeping its size, so that its centre lies at the screen's centre.
void centerWindow(HWND window);

void setCheck(HWND dialog, int id, int flag);
bool isChecked(HWND dialog, int id);
bool isChecked(HWND control);

// The control's text as a decimal number (DialogMath::parseInt).
int32_t readInt(HWND dialog, int id);
// The text of a control, of any length.
String getText(HWND control);

void initTrackbar(HWND dialog, int id, int low, int high, int pageSize, int position);
int32_t getTrackbarPos(HWND dialog, int id);

// The edit and the scroll bar form one control: the bar sits inside the edit's right edge and
// its arrows step the edit's number within low..high.
void initSpinEdit(HWND dialog, int editId, int scrollBarId, int low, int high, int position);
// The dialog's WM_VSCROLL from the spin edit's bar: steps the number, stopping at the range's
// ends; a step that the range stops beeps.
void stepSpinEdit(HWND scrollBar, HWND dialog, int scrollCode, int editId, int step);
LRESULT CALLBACK spinEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// EnableThemeDialogTexture of uxtheme.dll when the system has it; otherwise the HRESULT of
// ERROR_CALL_NOT_IMPLEMENTED (0x80070078) and nothing changes.
HRESULT enableThemeDialogTexture(HWND window, DWORD flags);

// The open dialog for picture files (JPEG, BMP, PCX, TGA), owned by the given window so it cannot
// be opened twice or outlive the dialog that asked. True and the chosen path when the user
// confirms; false and the path unchanged otherwise. Goes through DialogServices.
bool openFileDialog(HWND owner, String& path);

}  // namespace DialogTools
