// The mouse state: drags against press, move and release sequences, the lift's context menu,
// the selection rule of icon events and the packing of screen points.
#include "workspace/PointerInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a script: 'L' / 'l' left down / up, 'R' / 'r' right down / up, digits move the cursor
// that many pixels right (one update per move), 'M' a context-menu request. Returns the drag
// flag after each step ('0' / '1') and, for 'M', whether a menu may open ('y' / 'n').
std::string run(const char* script) {
    PointerInput input;
    vec2d cursor(100.0f, 100.0f);
    std::string out;
    for (const char* c = script; *c; ++c) {
        switch (*c) {
            case 'L': input.onLeftButtonDown(KeyState(), cursor); break;
            case 'l': input.onLeftButtonUp(); break;
            case 'R': input.onRightButtonDown(KeyState()); break;
            case 'r': input.onRightButtonUp(); break;
            case 'M': out += input.takeMenuRequest() ? 'y' : 'n'; break;
            default:
                cursor.x += float(*c - '0');
                input.setMousePosition(cursor);
                input.updateDrag();
        }
        out += input.isDragging() ? '1' : '0';
    }
    return out;
}

TEST(PointerInput, DragFlagAgainstPressMoveAndRelease) {
    const struct {
        const char* script;
        const char* flags;
    } rows[] = {
        {"L3l", "000"},          // exactly 3 pixels is no drag
        {"L4l", "010"},          // more than 3: a drag until the release
        {"L1111l", "000010"},     // small steps add up from the press
        {"4L2l", "0000"},        // moves before the press do not count
        {"9", "0"},              // no button, no drag
        {"R9r", "000"},          // the right button alone never drags
        {"L5RlrM", "011" "11" "n0"},  // a lift: released left first, then right; no menu
        {"L5RrMl", "011" "1n00"},      // right released first: the menu is still refused
        {"L5lRrM", "0100" "0y0"},      // a drag that ended before the right click: menu shows
        {"RrM", "00y0"},
    };
    for (const auto& row : rows) EXPECT_EQ(run(row.script), row.flags) << row.script;
}

TEST(PointerInput, KeysAreThoseOfTheLastPress) {
    PointerInput input;
    KeyState ctrl;
    ctrl.controlDown = 1;
    input.onLeftButtonDown(ctrl, vec2d(1, 2));
    EXPECT_TRUE(input.isCtrl());
    EXPECT_FLOAT_EQ(input.getPressPosition().y, 2.0f);
    KeyState shift;
    shift.shiftDown = 1;
    input.onRightButtonDown(shift);
    EXPECT_FALSE(input.isCtrl());
    EXPECT_TRUE(input.isShift());
    EXPECT_TRUE(input.isLeftButtonDown());
    EXPECT_TRUE(input.isRightButtonDown());
}

TEST(PointerInput, OnlyAPlainEventOnAnUnselectedIconReplacesTheSelection) {
    const struct {
        int event;
        bool ctrl, selected, replaces;
    } rows[] = {
        {0, false, false, true},  {1, false, false, true}, {2, false, false, true},
        {0, true, false, false},  // Ctrl-click keeps the selection
        {1, false, true, false},  // a menu on a selected icon keeps the others
        {3, false, false, false},  // hover never selects
    };
    for (const auto& r : rows)
        EXPECT_EQ(PointerInput::replacesSelection(r.event, r.ctrl, r.selected), r.replaces)
            << r.event << r.ctrl << r.selected;
}

TEST(PointerInput, PackedPointsKeepYWhenXIsNegative) {
    const struct {
        int x, y;
        uint32_t packed;
    } rows[] = {
        {10, 20, 0x0014000Au}, {-1, 20, 0x0014FFFFu}, {-1280, 300, 0x012CFB00u}, {5, -2, 0xFFFE0005u},
    };
    for (const auto& r : rows) {
        const uint32_t p = PointerInput::packPoint(r.x, r.y);
        EXPECT_EQ(p, r.packed) << r.x << "," << r.y;
        EXPECT_EQ(int16_t(p >> 16), r.y);
        EXPECT_EQ(int16_t(p & 0xFFFF), r.x);
    }
}

}  // namespace
