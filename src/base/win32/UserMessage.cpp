// Message boxes through MessageBoxA, over the window that asks.
#include "base/UserMessage.h"

#include "base/Log.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// Logs each message and then shows it in a box, or only logs it when the environment variable is
// exactly "1"; show then returns at once instead of waiting for the user.
bool boxesSuppressed() {
    const char* value = std::getenv("VELDANA_NO_MESSAGEBOX");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace

int UserMessage::show(HWND owner, const char* text, const char* caption, unsigned style) {
    if (boxesSuppressed()) {
        Log::info("Message box not shown: \"%s\": %s", caption, text);
        return IDOK;
    }
    Log::info("Message box: \"%s\": %s", caption, text);
    // The system disables the owner's top-level window while the box is open. An owner that is
    // a child window (a page of a dialog) is disabled as well, so that it reads as disabled too;
    // the keyboard focus it held comes back to it afterwards.
    const bool child =
        owner && (GetWindowLongA(owner, GWL_STYLE) & WS_CHILD) && IsWindowEnabled(owner);
    HWND focus = child ? GetFocus() : nullptr;
    if (focus != owner && !(focus && IsChild(owner, focus))) focus = nullptr;
    if (child) EnableWindow(owner, FALSE);
    const int answer = MessageBoxA(owner, text, caption, style);
    if (child && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        if (focus && IsWindow(focus)) SetFocus(focus);
    }
    return answer;
}
