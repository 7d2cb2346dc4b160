"""What Wine shows of a window cleared to one colour by another program (ClearedWindow.exe),
drawn with Direct3D 9 the way Veldana.exe draws its frames, or with GDI. Wine shows Direct3D in
a top-level window and GDI in a child of a window of the same program, but neither Direct3D nor
GDI in a child of the desktop's list view of another process (FakeDesktop.exe), and no
Direct3D in a child window of its own either. The desktop mode's window is such a child of the
list view, so under Wine its frames never reach the screen (the README says so). The scenario
fails when that changes: a Wine that shows them lets the desktop mode be checked by its
pixels."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError, WM_CLOSE  # noqa: E402
from test_render import pixel, read_ppm  # noqa: E402

# ClearedWindow.exe puts its window at (50, 50), 200 x 150, in its parent's client area; every
# parent used here starts at the screen's corner.
CENTRE = (150, 125)
LIST_VIEW = "list view"
WINDOW = re.compile(r"window (\d+)")

# (what, how it is drawn, where, its colour, whether the colour reaches the screen); each case
# has a colour of its own, so that none can be taken for what an earlier one left on the screen.
CASES = [
    ("Direct3D in a top-level window", "d3d", "top", (255, 0, 255), True),
    ("GDI in a child of a window of its own", "gdi", "child", (255, 160, 0), True),
    ("Direct3D in a child of a window of its own", "d3d", "child", (0, 255, 0), False),
    ("GDI in a child of the list view of another process", "gdi", LIST_VIEW, (255, 255, 0), False),
    ("Direct3D in a child of the list view of another process", "d3d", LIST_VIEW, (0, 255, 255),
     False),
]


def check(condition, message):
    if not condition:
        raise HarnessError(message)


def near(colour, wanted, tolerance=4):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def centre_colour(session, name):
    image = read_ppm(session.screenshot(os.path.join(session.root, name + ".ppm")))
    return pixel(image, *CENTRE)


def scenario_child_window_frames(session):
    exe = session.install(session.tool("ClearedWindow.exe"), "ClearedWindow.exe", "tools")
    list_view = None
    for index, (what, how, where, colour, shows) in enumerate(CASES):
        if where == LIST_VIEW and list_view is None:
            session.start(session.tool("FakeDesktop.exe"))
            list_view = session.wait_window(cls="SysListView32")
        parent = str(list_view["hwnd"]) if where == LIST_VIEW else where
        program = session.start(exe, [how, parent, "%02x%02x%02x" % colour, "120"])
        window = harness.wait_until(lambda: WINDOW.search(program.output_text()),
                                    "the window of %s" % what)
        name = "case%d" % index
        if shows:
            harness.wait_until(lambda: near(centre_colour(session, name), colour),
                               "the colour of %s on the screen" % what)
        else:
            # Twenty frames handed to the window without an error, and none of them on screen.
            harness.wait_until(lambda: "frames 20" in program.output_text(),
                               "twenty frames of %s" % what)
            seen = centre_colour(session, name)
            check(not near(seen, colour, 40),
                  "%s reaches the screen now (%r): the desktop mode can be checked by its pixels"
                  % (what, seen))
        session.post(int(window.group(1)), WM_CLOSE)
        check(program.wait_exit() == 0, "exit code of ClearedWindow.exe for %s" % what)


if __name__ == "__main__":
    harness.main({"child_window_frames": scenario_child_window_frames})
