"""The main loop and the window procedure of Veldana.exe: no frames while the desktop rests and
the cursor is still, frames again for a cursor move when the names fade in, the back buffer
following the window's size (but not a minimised window's), the tray menu from a tray message
and its "Exit" with exit code 0."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError, WM_CLOSE  # noqa: E402
from test_render import drawn, pixel, read_ppm  # noqa: E402

MAIN_CLASS = "Veldana Window Class"
KEY = "HKCU\\Software\\Veldana"
WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120
WM_RBUTTONDOWN = 0x0204
TRAY_MESSAGE = 0x0400 + 1
MENU_CLASS = "#32768"


def check(condition, message):
    if not condition:
        raise HarnessError(message)


def flag(value):
    """A flag setting as the program stores it: 4 bytes, little-endian."""
    return "%02x000000" % value


def frame_lines(program):
    return [line for line in program.log_lines() if "|-> Drawing: " in line or "|-> At rest" in line]


def settle(program, quiet=1.5, timeout=harness.TIMEOUT):
    """Waits until the drawing trace ends in a rest and has not changed for `quiet` seconds (a
    stretch of drawing writes one line when it starts, none while it goes on); returns its lines."""
    deadline = time.monotonic() + timeout
    lines, since = frame_lines(program), time.monotonic()
    while time.monotonic() - since < quiet or (lines and "At rest" not in lines[-1]):
        check(time.monotonic() < deadline, "the program never came to rest:\n" + program.log_text())
        time.sleep(0.2)
        now = frame_lines(program)
        if now != lines:
            lines, since = now, time.monotonic()
    return lines


def start_windowed(session, effects, pointer=0):
    session.reg_add(KEY, "FadeInFilenames", flag(effects))
    session.reg_add(KEY, "DynMousePointer", flag(pointer))
    # No tips balloon by itself: its fade would draw frames of its own (test_tips.py covers it).
    session.reg_add(KEY, "InfoToolTip", flag(0) + flag(0))
    program = session.start(session.install(), "-windowed -width 800 -height 600 -log")
    program.wait_log(["|-> Main loop"])
    return program, session.wait_window(cls=MAIN_CLASS, text="Veldana")


def centre(window):
    left, top, right, bottom = window["rect"]
    return (left + right) // 2, (top + bottom) // 2


def scenario_at_rest(session):
    """With the names' fading and the dynamic pointer off, the resting desktop draws nothing,
    with the cursor still and while it moves over the view; with the fading on, a move over the
    view draws until shortly after it, then the loop rests again."""
    for effects in (0, 1):
        program, window = start_windowed(session, effects)
        x, y = centre(window)
        session.xdotool("mousemove", x, y)
        before = settle(program)
        # The start-up draws its frames, then the loop stops drawing.
        check(any("Drawing: " in line for line in before), "no frame drawn: %r" % before)
        time.sleep(2.0)
        check(frame_lines(program) == before, "frames while at rest: %r" % frame_lines(program))
        for step in range(5):
            session.xdotool("mousemove", x + 10 * step, y + 5 * step)
            time.sleep(0.05)
        after = settle(program)[len(before):]
        if effects:
            check(after and after[0].endswith("Drawing: cursor moved") and "At rest" in after[-1],
                  "a move with fading names: %r" % after)
        else:
            check(after == [], "a move without pointer effects drew: %r" % after)
        session.post(window, WM_CLOSE)
        check(program.wait_exit() == 0, "exit code after WM_CLOSE")


def back_buffers(program):
    return [line.split("Back buffer: ")[1] for line in program.log_lines() if "Back buffer: " in line]


def scenario_resize(session):
    """A new window size resets the device to the new client size, and the frame fills it; a
    minimised window keeps its back buffer, and the restore brings the size back."""
    program, window = start_windowed(session, 0)
    session.resize(window, 640, 480)
    window = harness.wait_until(
        lambda: [w for w in session.find_windows(cls=MAIN_CLASS) if w["rect"][2] - w["rect"][0] == 640],
        "the window at 640 pixels")[0]
    width, height = window["client"]
    expected = "%d x %d" % (width, height)
    harness.wait_until(lambda: expected in back_buffers(program), "back buffer " + expected)
    left, top, right, bottom = window["rect"]
    shot = os.path.join(session.root, "frame.ppm")
    points = [(right - 30, bottom - 30), (left + 30, bottom - 30), ((left + right) // 2, (top + bottom) // 2)]
    image = read_ppm(session.screenshot(shot))
    colours = [pixel(image, px, py) for px, py in points]
    check(all(drawn(c) for c in colours), "client area of the new size shows %r" % colours)

    count = len(back_buffers(program))
    session.post(window, WM_SYSCOMMAND, SC_MINIMIZE)
    harness.wait_until(lambda: any(w["client"] == [0, 0] or not w["visible"]
                                   for w in session.find_windows(cls=MAIN_CLASS)) or None,
                       "the minimised window")
    time.sleep(1.0)
    check(len(back_buffers(program)) == count, "a reset while minimised: %r" % back_buffers(program))
    session.post(window, WM_SYSCOMMAND, SC_RESTORE)
    harness.wait_until(lambda: len(back_buffers(program)) > count, "a reset after the restore")
    check(back_buffers(program)[-1] == expected, "restored to %r" % back_buffers(program)[-1])
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")


def scenario_tray_menu(session):
    """The tray icon's message with a right click shows the tray menu; its last entry, "Exit",
    ends the program through the window's destruction with exit code 0."""
    program, window = start_windowed(session, 0)
    x_window = harness.wait_until(lambda: session.xdotool("search", "--name", "^Veldana$").split(),
                                  "the X window of the program")[0]
    session.xdotool("windowfocus", "--sync", x_window)
    session.post(window, TRAY_MESSAGE, 0, WM_RBUTTONDOWN)
    harness.wait_until(lambda: [w for w in session.find_windows(cls=MENU_CLASS) if w["visible"]],
                       "the tray menu")
    session.xdotool("key", "Up", "Return")
    check(program.wait_exit() == 0, "exit code after the menu's Exit")


SCENARIOS = {
    "at_rest": scenario_at_rest,
    "resize": scenario_resize,
    "tray_menu": scenario_tray_menu,
}

if __name__ == "__main__":
    harness.main(SCENARIOS)
