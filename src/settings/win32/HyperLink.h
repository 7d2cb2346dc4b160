// A static text control of a dialog turned into a web link: blue text (purple once visited),
// underlined while the pointer is over it, a hand cursor, a focus rectangle, and a click or the
// Space key opens its address through DialogServices. The control and its parent are subclassed;
// both get their procedures back when they are destroyed. All links share one underline font and
// one cursor, which exist while at least one link is attached.
#pragma once

#include <windows.h>

#include <cstdint>

namespace DialogTools {

class HyperLink {
public:
    HyperLink();
    virtual ~HyperLink();
    HyperLink(const HyperLink&) = delete;
    HyperLink& operator=(const HyperLink&) = delete;

    // Keeps a copy of the address and attaches the link to the dialog's control of that id.
    // False, and the control stays a plain text, when the address cannot be copied or the
    // dialog has no such control.
    bool create(HWND dialog, int id, const char* address);

    const char* getUrl() const { return url; }
    bool isVisited() const { return visited != 0; }

    // Called when the pointer enters or focus arrives, and when it leaves or focus goes.
    virtual void onHoverBegin() {}
    virtual void onHoverEnd() {}

    // The number of attached links, and the font they share (null while none is attached).
    static int attachedCount();
    static HFONT underlineFont();

    static LRESULT CALLBACK parentProc(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static void attach(HyperLink* link, HWND control);
    void open(HWND control);
    void drawFocus(HWND control);

    char* url = nullptr;
    int32_t hovering = 0;
    int32_t visited = 0;
    HFONT savedFont = nullptr;
    WNDPROC savedProc = nullptr;
};

}  // namespace DialogTools
