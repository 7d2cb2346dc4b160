"""The desktop as the user sees it: the room with its light spots, the icons of the desktop
folder and the wastebasket drawn after the start-up's steps in order; the resting desktop draws
nothing; an icon dragged with the pointer comes to rest elsewhere, its stored pose follows, and
after a restart every icon lies where it rested."""

import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError, WM_CLOSE  # noqa: E402
from test_mainloop import KEY, MAIN_CLASS, check, flag, frame_lines, settle  # noqa: E402
from test_render import CLEAR_COLOUR, pixel, read_ppm  # noqa: E402

REST = re.compile(r"\|-> Icon rests: (.+) at (-?\d+), (-?\d+)$")
BASKET = re.compile(r"\|-> Wastebasket rests at (-?\d+), (-?\d+)$")


def shell_link():
    """The smallest shell link: the header alone (size, class id, no flags or targets)."""
    clsid = bytes.fromhex("0114020000000000c000000000000046")
    return struct.pack("<I", 0x4C) + clsid + bytes(0x4C - 20)


DESKTOP = {"Notes.txt": "a note", "Report.txt": "a report", "Budget.csv": "1;2;3",
           "Pictures/": None, "Music/": None, "Editor.lnk": shell_link()}


def start(session):
    session.reg_add(KEY, "FadeInFilenames", flag(0))
    session.reg_add(KEY, "DynMousePointer", flag(0))
    session.reg_add(KEY, "InfoToolTip", flag(0) + flag(0))
    program = session.start(session.install(), "-windowed -width 800 -height 600 -log")
    program.wait_log(["|-> Main loop"])
    return program, session.wait_window(cls=MAIN_CLASS, text="Veldana")


def client_origin(window):
    """The client area's top left on screen: Wine's frame is as wide left, right and below."""
    left, top, right, bottom = window["rect"]
    width, height = window["client"]
    border = (right - left - width) // 2
    return left + border, bottom - border - height


def rest_places(program):
    """The latest resting place of each icon on screen, in back-buffer pixels."""
    places = {}
    for line in program.log_lines():
        m = REST.search(line.rstrip())
        if m:
            places[m.group(1)] = (int(m.group(2)), int(m.group(3)))
    return places


def brightness(colour):
    return sum(colour)


def icon_records(session):
    """The stored icon poses: path -> (x, y, z) of each "Icon %03i" record."""
    records = {}
    count = session.reg_query(KEY, "Icon Count")
    check(count is not None, "no \"Icon Count\" stored")
    for i in range(1, struct.unpack("<i", bytes.fromhex(count))[0] + 1):
        data = bytes.fromhex(session.reg_query(KEY, "Icon %03i" % i) or "")
        length = struct.unpack_from("<i", data)[0]
        matrix = struct.unpack_from("<16f", data, 4 + length)
        records[data[4:4 + length].decode("latin-1")] = matrix[12:15]
    return records


def close(session, program, window):
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")


def scenario_room(session):
    session.prepare_desktop(DESKTOP)
    program, window = start(session)
    program.wait_log(["|Application::run()", "|Application::createMainWindow()", "|CD3D::init()",
                      "|Entity::Physics::initWorld()", "|Audio::init()", "|Workspace::init()",
                      "|Workspace::initIcons()", "|-> Icons created: ", "Calc workspace first time",
                      "Draw workspace first time", "|-> Main loop", "|-> Icon rests: "])
    created = int(re.search(r"Icons created: (\d+)", program.log_text()).group(1))
    check(created >= len(DESKTOP), "%d icons for %d desktop entries" % (created, len(DESKTOP)))
    settle(program, quiet=2.0)

    x0, y0 = client_origin(window)
    width, height = window["client"]
    shot = os.path.join(session.root, "room.png")
    image = read_ppm(session.screenshot(os.path.join(session.root, "room.ppm")))
    session.screenshot(shot)
    corners = [(x0 + 20, y0 + height - 20), (x0 + width - 20, y0 + height - 20), (x0 + width // 2, y0 + 20)]
    colours = [pixel(image, x, y) for x, y in corners]
    check(all(c != CLEAR_COLOUR for c in colours), "the clear colour shows: %r" % colours)
    # The light spots: along a row across the floor the brightest pixel stands well above the
    # darkest between them.
    row = [brightness(pixel(image, x0 + x, y0 + height * 3 // 4)) for x in range(20, width - 20, 4)]
    check(max(row) - min(row) > 60, "no light spots on the floor: %d to %d" % (min(row), max(row)))

    # Each icon and the wastebasket stands out from the smooth room around its centre.
    def detail(x, y):
        patch = [brightness(pixel(image, x0 + x + dx, y0 + y + dy)) for dx in range(-12, 13, 3)
                 for dy in range(-12, 13, 3)]
        return max(patch) - min(patch)
    places = rest_places(program)
    check(len(places) == created, "rest places of %d icons: %r" % (created, places))
    flat = [name for name, (x, y) in places.items() if detail(x, y) < 60]
    check(not flat, "icons not drawn where they rest: %r" % flat)
    basket = [BASKET.search(line.rstrip()) for line in program.log_lines()]
    bx, by = [(int(m.group(1)), int(m.group(2))) for m in basket if m][-1]
    check(detail(bx, by) >= 40, "no wastebasket drawn at %d, %d" % (bx, by))

    before = frame_lines(program)
    time.sleep(2.0)
    check(frame_lines(program) == before, "frames at rest with a still cursor: %r" % frame_lines(program)[len(before):])
    close(session, program, window)
    stored = session.reg_query(KEY, "Icon Count")
    check(stored is not None and struct.unpack("<i", bytes.fromhex(stored))[0] == created,
          "\"Icon Count\" %r after %d icons" % (stored, created))


def scenario_drag(session):
    session.prepare_desktop(DESKTOP)
    program, window = start(session)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=2.0)
    places = rest_places(program)
    records = icon_records(session)
    name = "Notes.txt" if "Notes.txt" in places else sorted(places)[0]
    x0, y0 = client_origin(window)
    width, height = window["client"]
    x, y = places[name]
    # Towards the room's centre, so the icon stays on the floor.
    tx = x + (120 if x < width // 2 else -120)
    ty = y + (60 if y < height // 2 else -60)
    session.xdotool("mousemove", x0 + width // 2, y0 + 10)
    session.xdotool("click", "1")
    time.sleep(0.5)
    session.xdotool("mousemove", x0 + x, y0 + y)
    time.sleep(0.3)
    session.xdotool("mousedown", "1")
    for step in range(1, 11):
        session.xdotool("mousemove", x0 + x + (tx - x) * step // 10, y0 + y + (ty - y) * step // 10)
        time.sleep(0.05)
    time.sleep(0.3)
    session.xdotool("mouseup", "1")
    session.xdotool("mousemove", x0 + width // 2, y0 + 10)
    harness.wait_until(lambda: rest_places(program).get(name) != (x, y) or None, "%s at rest elsewhere" % name)
    settle(program, quiet=2.0)
    moved = rest_places(program)[name]
    check(abs(moved[0] - x) + abs(moved[1] - y) > 40, "%s rests at %r, pressed at %r" % (name, moved, (x, y)))
    session.screenshot(os.path.join(session.root, "dragged.png"))
    after = icon_records(session)
    changed = [path for path in after if path.endswith("\\" + name) and after[path] != records.get(path)]
    check(changed, "the stored pose of %s did not change" % name)
    close(session, program, window)
    rested = icon_records(session)

    program, window = start(session)
    time.sleep(1.0)
    settle(program, quiet=2.0)
    close(session, program, window)
    again = icon_records(session)
    far = [path for path, at in rested.items()
           if path not in again or max(abs(a - b) for a, b in zip(at, again[path])) > 0.05]
    check(not far, "icons not where they rested after the restart: %r" % far)


if __name__ == "__main__":
    harness.main({"room": scenario_room, "drag": scenario_drag})
