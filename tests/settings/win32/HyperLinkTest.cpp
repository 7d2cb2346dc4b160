// Hyperlinks on real windows under Wine: two links on one parent subclass it once, show their
// colours through the parent's WM_CTLCOLORSTATIC, underline while hovered, open their address
// through DialogServices on a click or Space, and give every procedure and font back when the
// parent is destroyed.
#include "settings/win32/DialogServices.h"
#include "settings/win32/HyperLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the place of the system dialogs and the shell, so a click on a link in a test starts no
// browser. The addresses are kept in the order of the calls, which shows both what was opened and
// how often.
class OpenRecorder : public DialogServices {
public:
    std::vector<std::string> opened;
    bool chooseColour(HWND, COLORREF&, COLORREF*) override { return false; }
    bool openPicture(HWND, String&) override { return false; }
    int message(HWND, const char*, const char*, UINT) override { return IDOK; }
    void openInShell(HWND, const char*) override {}
    void openAddress(const char* address) override { opened.push_back(address); }
};

// Counts the calls of the two hooks, so a hover that begins twice or ends twice shows up as a
// wrong number.
class CountingLink : public DialogTools::HyperLink {
public:
    int begins = 0, ends = 0;
    void onHoverBegin() override { ++begins; }
    void onHoverEnd() override { ++ends; }
};

// An outer subclass installed before the links: at WM_NCDESTROY, after the links have let go,
// it notes whether it is the window's procedure again and what the window keeps.
struct Watched {
    HWND window = nullptr;
    WNDPROC previous = nullptr;
    bool restored = false;
    bool propertyGone = false;
    HFONT fontAtEnd = nullptr;
};
// A window procedure gets no pointer of the test's own, so watchProc finds its record here by
// window handle. The entries point at members of the fixture and must be cleared before it goes.
std::vector<Watched*> g_watched;

// The window property is named by a global atom instead of a string; GetPropA takes the atom in
// the low word of the name pointer. GlobalFindAtomA only looks the atom up and adds no reference,
// so asking does not change how long it lives.
LPCSTR linkProperty() {
    const ATOM atom = GlobalFindAtomA("_Hyperlink_Object_Pointer_\\{AFEED740-CC6D-47c5-831D-9848FD916EEF}");
    return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(atom));
}

LRESULT CALLBACK watchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    for (Watched* w : g_watched) {
        if (w->window != window) continue;
        if (message == WM_NCDESTROY) {
            // While a link is still attached its procedure lies above this one, so finding
            // watchProc here means the link has put back what it replaced.
            w->restored = GetWindowLongPtrA(window, GWLP_WNDPROC) == LONG_PTR(&watchProc);
            w->propertyGone = GetPropA(window, linkProperty()) == nullptr;
            // This message comes back through the window's procedure and is forwarded like any
            // other. It must be asked before WM_NCDESTROY goes on to the previous procedure, while
            // the control can still answer.
            w->fontAtEnd = HFONT(SendMessageA(window, WM_GETFONT, 0, 0));
        }
        return CallWindowProcA(w->previous, window, message, wParam, lParam);
    }
    // Reached for a window that has no record in g_watched.
    return DefWindowProcA(window, message, wParam, lParam);
}

// Keeps a pointer to w, so w has to stay in place until g_watched is cleared.
void watch(Watched& w, HWND window) {
    w.window = window;
    w.previous = WNDPROC(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&watchProc)));
    g_watched.push_back(&w);
}

// Asks the parent for the colour as a static control does before it paints, but with a memory DC.
// The DC starts with RGB(1, 2, 3), so a parent that sets no colour gives that value back instead
// of one that could pass for a link's.
COLORREF textColour(HWND parent, HWND control) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageA(parent, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        DialogServices::use(&services);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HyperLinkTestParent";
        // The class stays registered after the first test. Later calls fail, and CreateWindowExA
        // then finds the class already there.
        RegisterClassA(&windowClass);
        parent = CreateWindowExA(0, "HyperLinkTestParent", "", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
        font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
        for (int i = 0; i < 2; ++i) {
            controls[i] = CreateWindowExA(0, "STATIC", "link", WS_CHILD | WS_VISIBLE, 10, 10 + 30 * i, 200, 20,
                                          parent, HMENU(INT_PTR(101 + i)), GetModuleHandleA(nullptr), nullptr);
            // A static control answers WM_GETFONT with null until a font is set, so a known font
            // is needed to see that it comes back.
            SendMessageA(controls[i], WM_SETFONT, WPARAM(font), FALSE);
        }
        watch(watchedParent, parent);
        for (int i = 0; i < 2; ++i) watch(watchedControls[i], controls[i]);
    }
    void TearDown() override {
        // A test may have destroyed the parent already. The window must go before the list is
        // cleared, because watchProc needs the records to pass the last messages on to the
        // previous procedures.
        if (IsWindow(parent)) DestroyWindow(parent);
        g_watched.clear();
        DialogServices::use(nullptr);
    }

    OpenRecorder services;
    // Links outlive the windows they are attached to, as their owners do in the program.
    DialogTools::HyperLink web, mail;
    CountingLink counting;
    HWND parent = nullptr;
    HWND controls[2] = {};
    HFONT font = nullptr;
    Watched watchedParent, watchedControls[2];
};

TEST_F(HyperLinkTest, TwoLinksSubclassTheirParentOnceAndGiveEverythingBackWhenDestroyed) {
    // The count is shared by the whole program, so the test compares with the value found at the
    // start instead of with zero.
    const int before = DialogTools::HyperLink::attachedCount();
    {
        ASSERT_TRUE(web.create(parent, 101, "http://www.example.com"));
        ASSERT_TRUE(mail.create(parent, 102, "mailto:info@example.com"));
        EXPECT_EQ(GetWindowLongPtrA(parent, GWLP_WNDPROC), LONG_PTR(&DialogTools::HyperLink::parentProc));
        // Subclassed once: the parent keeps the procedure it had, not the link's own.
        EXPECT_EQ(GetPropA(parent, linkProperty()), HANDLE(&watchProc));
        EXPECT_EQ(DialogTools::HyperLink::attachedCount(), before + 2);
        EXPECT_TRUE(GetWindowLongPtrA(controls[0], GWL_STYLE) & SS_NOTIFY);
        // Taken while links are attached, because the handle is needed after the last one has
        // gone.
        HFONT underline = DialogTools::HyperLink::underlineFont();
        LOGFONTA logFont = {};
        ASSERT_TRUE(GetObjectA(underline, sizeof logFont, &logFont));
        EXPECT_TRUE(logFont.lfUnderline);

        DestroyWindow(parent);
        EXPECT_TRUE(watchedParent.restored);
        EXPECT_TRUE(watchedParent.propertyGone);
        for (const Watched& w : watchedControls) {
            EXPECT_TRUE(w.restored);
            EXPECT_TRUE(w.propertyGone);
            EXPECT_EQ(w.fontAtEnd, font);
        }
        EXPECT_EQ(DialogTools::HyperLink::attachedCount(), before);
        // The font is shared by all attached links. Only when none was attached before does
        // destroying these two remove the last user; GetObjectType then answers 0 for the dead
        // handle.
        if (before == 0) {
            EXPECT_EQ(DialogTools::HyperLink::underlineFont(), nullptr);
            EXPECT_EQ(GetObjectType(underline), 0u) << "the shared font is deleted with the last link";
        }
        // The link object outlives its window and keeps its address.
        EXPECT_EQ(web.getUrl(), std::string("http://www.example.com"));
    }
}

TEST_F(HyperLinkTest, ClickOrSpaceOpensTheAddressAndTurnsTheLinkPurple) {
    ASSERT_TRUE(web.create(parent, 101, "http://www.example.com"));
    ASSERT_TRUE(mail.create(parent, 102, "info@example.com"));
    EXPECT_EQ(textColour(parent, controls[0]), RGB(0, 0, 255));
    // The button going up is enough to open the link. The point (5, 5) lies inside the 200 by 20
    // control.
    SendMessageA(controls[0], WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(services.opened, (std::vector<std::string>{"http://www.example.com"}));
    EXPECT_TRUE(web.isVisited());
    EXPECT_EQ(textColour(parent, controls[0]), RGB(128, 0, 128));
    // Visited is kept for each link: the first has turned purple, the second is still blue.
    EXPECT_EQ(textColour(parent, controls[1]), RGB(0, 0, 255));

    SendMessageA(controls[1], WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(services.opened.size(), 1u) << "only Space opens a link from the keyboard";
    SendMessageA(controls[1], WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(services.opened.back(), "info@example.com");
    EXPECT_TRUE(mail.isVisited());

    // A static text that is no link keeps the colour the parent gives it.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
    EXPECT_NE(textColour(parent, plain), RGB(0, 0, 255));
}

TEST_F(HyperLinkTest, HoverUnderlinesUntilThePointerLeaves) {
    CountingLink& link = counting;
    ASSERT_TRUE(link.create(parent, 101, "http://www.example.com"));
    SendMessageA(controls[0], WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(HFONT(SendMessageA(controls[0], WM_GETFONT, 0, 0)), DialogTools::HyperLink::underlineFont());
    // The control holds the mouse capture while hovered; without it, moves outside its area would
    // go to other windows and the end of the hover would be missed.
    EXPECT_EQ(GetCapture(), controls[0]);
    EXPECT_EQ(link.begins, 1);
    SendMessageA(controls[0], WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
    EXPECT_EQ(link.begins, 1) << "moving inside begins no second hover";
    // The control is 200 wide, so x = 250 is outside although the message still reaches it, as it
    // would with the capture held.
    SendMessageA(controls[0], WM_MOUSEMOVE, 0, MAKELPARAM(250, 5));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(link.ends, 1);
    EXPECT_EQ(HFONT(SendMessageA(controls[0], WM_GETFONT, 0, 0)), font);

    // Focus counts as hovering for the hooks.
    SendMessageA(controls[0], WM_SETFOCUS, 0, 0);
    SendMessageA(controls[0], WM_KILLFOCUS, 0, 0);
    // One begin and one end came from the pointer, the second pair from gaining and losing the
    // focus.
    EXPECT_EQ(link.begins, 2);
    EXPECT_EQ(link.ends, 2);
}

TEST_F(HyperLinkTest, MissingControlLeavesNothingAttached) {
    const int before = DialogTools::HyperLink::attachedCount();
    // No control has the number 999. A failed create must leave the parent's procedure alone as
    // well as the count, so the parent is still at watchProc.
    EXPECT_FALSE(web.create(parent, 999, "http://www.example.com"));
    EXPECT_EQ(DialogTools::HyperLink::attachedCount(), before);
    EXPECT_EQ(GetWindowLongPtrA(parent, GWLP_WNDPROC), LONG_PTR(&watchProc));
}

}  // namespace
