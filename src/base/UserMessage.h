// Modal message boxes for the user, behind one seam so that automated runs never block: with the
// environment variable VELDANA_NO_MESSAGEBOX=1 no box is shown. Every message is also traced, so
// a run with "-log" records what the user was told.
#pragma once

struct HWND__;

class UserMessage {
public:
    // Shows text under caption, modal over owner: while the box is open the owner takes no input.
    // Only the start-up failures that come before the main window exists pass a null owner.
    // style takes the MB_* flags of MessageBoxA (0 is MB_OK). Returns the button the user
    // pressed, or 1 (IDOK) when no box was shown.
    static int show(HWND__* owner, const char* text, const char* caption, unsigned style);
};
