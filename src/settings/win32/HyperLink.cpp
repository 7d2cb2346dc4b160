// The hyperlink control. The link object and the parent's previous procedure are kept as window
// properties under one global atom, so any number of links and parents need no table of our own.
#include "settings/win32/HyperLink.h"

#include "base/Log.h"
#include "settings/win32/DialogServices.h"

#include <cstring>
#include <new>

namespace DialogTools {
namespace {

// The property name; added once for the process and deleted at exit.
struct LinkAtom {
    ATOM value;
    LinkAtom() : value(GlobalAddAtomA("_Hyperlink_Object_Pointer_\\{AFEED740-CC6D-47c5-831D-9848FD916EEF}")) {}
    ~LinkAtom() { GlobalDeleteAtom(value); }
};

LPCSTR hyperlinkAtom() {
    static LinkAtom atom;
    // The property functions take an atom in place of a name when it sits in the low word and the
    // rest is zero, so an atom 0xC012 is passed as the pointer value 0x0000C012.
    return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom.value));
}

// Made by the first attach and dropped when the last link's control is destroyed; count decides
// both, so each attach needs exactly one matching WM_DESTROY.
struct Shared {
    HFONT underline = nullptr;
    HCURSOR hand = nullptr;
    int count = 0;
};

Shared& shared() {
    static Shared state;
    return state;
}

HyperLink* linkOf(HWND control) { return static_cast<HyperLink*>(GetPropA(control, hyperlinkAtom())); }

// The FALSE asks for no redraw, so callers that want the change seen at once invalidate the
// control themselves.
void setFont(HWND control, HFONT font) { SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE); }

}  // namespace

HyperLink::HyperLink() = default;

// Only the address is freed. The control's property keeps a bare pointer to the link, so the link
// must outlive the control.
HyperLink::~HyperLink() { delete[] url; }

int HyperLink::attachedCount() { return shared().count; }
HFONT HyperLink::underlineFont() { return shared().underline; }

bool HyperLink::create(HWND dialog, int id, const char* address) {
    delete[] url;
    url = nullptr;
    const size_t length = address ? std::strlen(address) : 0;
    // The extra byte holds the terminator; a null address becomes an empty string of one byte.
    url = new (std::nothrow) char[length + 1];
    if (!url) {
        Log::error("HyperLink: no memory for the address of control %i.", id);
        return false;
    }
    std::memcpy(url, address ? address : "", length + 1);
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        Log::error("HyperLink: the dialog has no control %i.", id);
        return false;
    }
    attach(this, control);
    return true;
}

void HyperLink::attach(HyperLink* link, HWND control) {
    HWND parent = GetParent(control);
    const LONG_PTR linkParentProc = reinterpret_cast<LONG_PTR>(&HyperLink::parentProc);
    // The first link of a parent subclasses it and later ones skip this. Saving parentProc as its
    // own predecessor would make it call itself without end.
    if (parent && GetWindowLongPtrA(parent, GWLP_WNDPROC) != linkParentProc) {
        const LONG_PTR previous = SetWindowLongPtrA(parent, GWLP_WNDPROC, linkParentProc);
        SetPropA(parent, hyperlinkAtom(), reinterpret_cast<HANDLE>(previous));
    }
    // Without SS_NOTIFY a static text lets the mouse through to its parent.
    SetWindowLongPtrA(control, GWL_STYLE, GetWindowLongPtrA(control, GWL_STYLE) | SS_NOTIFY);
    link->savedFont = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    Shared& state = shared();
    if (state.count == 0) {
        LOGFONTA font = {};
        // A null font means the control uses the system font; the shared font is then modelled on
        // the default GUI font.
        HGDIOBJ source = link->savedFont ? HGDIOBJ(link->savedFont) : GetStockObject(DEFAULT_GUI_FONT);
        GetObjectA(source, sizeof font, &font);
        font.lfUnderline = TRUE;
        state.underline = CreateFontIndirectA(&font);
        state.hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649) /* IDC_HAND */);
        if (!state.hand) state.hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* IDC_ARROW */);
    }
    ++state.count;
    link->savedProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
    // The property goes in before the procedure is swapped, because controlProc finds its link,
    // and through it savedProc, only there.
    SetPropA(control, hyperlinkAtom(), link);
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HyperLink::controlProc));
}

LRESULT CALLBACK HyperLink::parentProc(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    // On a parent the property holds the previous procedure, while on a control it holds the link.
    const WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(parent, hyperlinkAtom()));
    if (!previous) return DefWindowProcA(parent, message, wParam, lParam);
    if (message == WM_DESTROY) {
        SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(parent, hyperlinkAtom());
        return CallWindowProcA(previous, parent, message, wParam, lParam);
    }
    // The previous procedure runs first: it supplies the background brush returned below, and a
    // text colour it sets would otherwise overwrite the link's.
    const LRESULT result = CallWindowProcA(previous, parent, message, wParam, lParam);
    if (message == WM_CTLCOLORSTATIC) {
        // Controls without a link have no such property and keep their colour.
        if (const HyperLink* link = linkOf(reinterpret_cast<HWND>(lParam)))
            SetTextColor(reinterpret_cast<HDC>(wParam), link->visited ? RGB(128, 0, 128) : RGB(0, 0, 255));
    }
    return result;
}

void HyperLink::open(HWND control) {
    DialogServices::current().openAddress(url ? url : "");
    visited = 1;
    // The text takes the visited colour at once.
    InvalidateRect(control, nullptr, FALSE);
}

void HyperLink::drawFocus(HWND control) {
    HWND parent = GetParent(control);
    if (!parent) return;
    RECT rect;
    GetWindowRect(control, &rect);
    // One pixel outside the control, hence drawn on the parent: a control spanning 100 to 200 gets
    // a rectangle from 99 to 201.
    InflateRect(&rect, 1, 1);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    HDC dc = GetDC(parent);
    // Drawn inverted: the second call erases the first.
    DrawFocusRect(dc, &rect);
    ReleaseDC(parent, dc);
}

LRESULT CALLBACK HyperLink::controlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    HyperLink* link = linkOf(control);
    if (!link) return DefWindowProcA(control, message, wParam, lParam);
    const WNDPROC saved = link->savedProc;
    switch (message) {
    case WM_DESTROY: {
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        // The control must let go of the shared font before the last link deletes it below.
        setFont(control, link->savedFont);
        Shared& state = shared();
        if (--state.count == 0) {
            // A system cursor from LoadCursorA is shared and needs no destroying.
            state.hand = nullptr;
            DeleteObject(state.underline);
            state.underline = nullptr;
        }
        RemovePropA(control, hyperlinkAtom());
        return CallWindowProcA(saved, control, message, wParam, lParam);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_SETFOCUS) link->onHoverBegin();
        else link->onHoverEnd();
        link->drawFocus(control);
        return 0;
    case WM_SETCURSOR:
        SetCursor(shared().hand);
        return TRUE;
    case WM_KEYUP:
        if (wParam != VK_SPACE) break;
        link->open(control);
        return 0;
    case WM_LBUTTONUP:
        link->open(control);
        return 0;
    case WM_MOUSEMOVE:
        if (link->hovering) {
            RECT client;
            GetClientRect(control, &client);
            // Signed, since captured moves report points outside the control: a low word of 0xFFFB
            // is -5, left of the client area.
            const POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
            // ReleaseCapture sends WM_CAPTURECHANGED, and that case clears the hover state, also
            // when another window takes the capture.
            if (!PtInRect(&client, point)) ReleaseCapture();
        } else {
            link->hovering = 1;
            setFont(control, shared().underline);
            InvalidateRect(control, nullptr, FALSE);
            link->onHoverBegin();
            // With the capture, moves beyond the control's edge still arrive here, which is how
            // leaving is noticed.
            SetCapture(control);
        }
        return 0;
    case WM_CAPTURECHANGED:
        link->hovering = 0;
        link->onHoverEnd();
        setFont(control, link->savedFont);
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    }
    return CallWindowProcA(saved, control, message, wParam, lParam);
}

}  // namespace DialogTools
