"""The tips balloon and the settings dialog in the running program: on a first start the balloon
fades in with tip 1 at the top right of the view, then the loop rests; with the balloon switched
off it stays away until the tray's "Show_Next_Tip"; the settings command opens the dialog over the
main window, Escape closes it and the program's texts are refreshed; every run ends with exit
code 0."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError, WM_CLOSE, WM_COMMAND  # noqa: E402
from test_render import pixel, read_ppm  # noqa: E402

MAIN_CLASS = "Veldana Window Class"
DIALOG_CLASS = "#32770"
KEY = "HKCU\\Software\\Veldana"
SHOW_NEXT_TIP = 30002
SETTINGS = 30004
# The balloon's paper (255, 251, 226) at its rest alpha 191 / 255: whatever the room shows under
# it, at least this bright in each channel, and warm (red not below blue) where the room is blue.
PAPER_LEAST = tuple(top * 191 // 255 for top in (255, 251, 226))


def is_paper(colour):
    return all(c >= least for c, least in zip(colour, PAPER_LEAST)) and colour[0] >= colour[2]


def check(condition, message):
    if not condition:
        raise HarnessError(message)


def start(session, stored_tips=None):
    if stored_tips is not None:
        session.reg_add(KEY, "InfoToolTip", "".join("%02x000000" % v for v in stored_tips))
    program = session.start(session.install(), "-windowed -width 800 -height 600 -log")
    program.wait_log(["|-> Main loop"])
    return program, session.wait_window(cls=MAIN_CLASS, text="Veldana")


def client_origin(window):
    """The client area's top left in screen pixels; Wine draws the frame itself, with borders of
    equal width left, right and below."""
    left, top, right, bottom = window["rect"]
    width, height = window["client"]
    border = (right - left - width) // 2
    return left + border, bottom - border - height


def paper_share(session, window, name):
    """The share of sample points on the balloon's paper, over the part of the view's top right
    corner that the balloon covers once it is open."""
    image = read_ppm(session.screenshot(os.path.join(session.root, name)))
    x0, y0 = client_origin(window)
    width = window["client"][0]
    points = [(x0 + x, y0 + y) for x in range(width - 200, width - 40, 8) for y in range(40, 140, 8)]
    near = [p for p in points if is_paper(pixel(image, *p))]
    return len(near) / len(points)


def fade_frames(program, opened):
    """The number of frames of the stretch in which the balloon opened (line `opened`) and faded
    in, once it ended: the balloon may open while the room still settles after the start."""
    lines = program.log_lines()
    for i, line in enumerate(lines):
        if line.endswith(opened):
            for later in lines[i + 1:]:
                if "|-> At rest after " in later:
                    return int(later.split("At rest after ")[1].split()[0])
    return None


def scenario_tips_first_start(session):
    """A first start opens tip 1 by itself: the loop draws its fade (while the room settles after
    the start) and then rests, the view's top right shows the balloon's paper, and the
    registry holds (1, 1)."""
    program, window = start(session)
    program.wait_log(["|-> Tip 1 of 8 opens", "|-> At rest after "])
    frames = fade_frames(program, "|-> Tip 1 of 8 opens")
    check(frames is not None and 3 <= frames <= 400, "frames of the fade: %r" % frames)
    share = paper_share(session, window, "balloon.ppm")
    check(share > 0.5, "the balloon's paper covers %.0f %% of the top right corner" % (100 * share))
    check(session.reg_query(KEY, "InfoToolTip") == "0100000001000000",
          "stored state %r" % session.reg_query(KEY, "InfoToolTip"))
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")


def scenario_tips_from_tray(session):
    """With "Don't show this again" stored the balloon stays away; the tray's "Show_Next_Tip"
    shows the tip after the stored one, and the stored choice is kept."""
    program, window = start(session, stored_tips=(5, 0))
    # Well past the balloon's second, and the room settled after the start.
    program.wait_log(["|-> At rest after "])
    time.sleep(1.0)
    check("tips fading" not in program.log_text() and "|-> Tip " not in program.log_text(),
          "a balloon at start:\n" + program.log_text())
    check(paper_share(session, window, "none.ppm") < 0.5, "the balloon shown at start")
    session.post(window, WM_COMMAND, SHOW_NEXT_TIP)
    program.wait_log(["|-> Tip 6 of 8", "|-> Drawing: tips fading", "|-> At rest after "])
    share = paper_share(session, window, "tray.ppm")
    check(share > 0.5, "the balloon's paper covers %.0f %% of the top right corner" % (100 * share))
    stored = session.reg_query(KEY, "InfoToolTip")
    check(stored is not None and stored.startswith("06000000"), "stored state %r" % stored)
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")


def scenario_settings_dialog(session):
    """The settings command opens the settings dialog owned by the main window; Escape closes it,
    the cancelled dialog's language refresh reaches the main window, and the program ends with
    exit code 0."""
    program, window = start(session, stored_tips=(0, 0))
    session.post(window, WM_COMMAND, SETTINGS)
    dialog = harness.wait_until(
        lambda: [w for w in session.find_windows(cls=DIALOG_CLASS)
                 if w["owner"] == window["hwnd"] and w["visible"]], "the settings dialog")[0]
    program.wait_log(["|-> Settings dialog"])
    # Its title is the "Settings" text of the language in use.
    check(dialog["text"], "the settings dialog has no title")
    x_window = harness.wait_until(lambda: session.xdotool("search", "--name", "^%s$" % dialog["text"]).split(),
                                  "the X window of the settings dialog")[0]
    session.xdotool("windowfocus", "--sync", x_window)
    session.xdotool("key", "Escape")
    harness.wait_until(lambda: not [w for w in session.find_windows(cls=DIALOG_CLASS)
                                    if w["hwnd"] == dialog["hwnd"]], "the dialog closed")
    program.wait_log(["|-> Texts refreshed for the current language"])
    check(program.running(), "the program ended with the dialog")
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")


SCENARIOS = {
    "tips_first_start": scenario_tips_first_start,
    "tips_from_tray": scenario_tips_from_tray,
    "settings_dialog": scenario_settings_dialog,
}

if __name__ == "__main__":
    harness.main(SCENARIOS)
