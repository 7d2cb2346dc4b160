"""The desktop as the user sees it: the room with its light spots, the icons of the desktop
folder and the wastebasket drawn after the start-up's steps in order; the resting desktop draws
nothing; an icon dragged with the pointer comes to rest elsewhere, its stored pose follows, and
after a restart every icon is drawn where it rested, turned as it was. Driven with real pointer
and keys: Delete and a drop into the wastebasket move a file to the Recycle Bin and fill the
basket, F2 renames, Ctrl+C and Ctrl+V copy, Ctrl+X shows the cut look and Ctrl+V pastes, a right
click on the floor opens the desktop's own menu (in a window and over the desktop), a lasso
selects and highlights the icons it encloses, a thrown icon rests inside the room and is heard
landing, the idle view comes and goes, and the pointer's shape follows what lies under it. After
every step the scratch desktop holds exactly what the step made of it, and after every file
operation the room holds exactly the icons of those files."""

import itertools
import math
import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError, WM_CLOSE  # noqa: E402
from test_mainloop import (KEY, MAIN_CLASS, back_buffers, check, flag, frame_lines, settle,  # noqa: E402
                           start_windowed)
from test_render import CLEAR_COLOUR, pixel, read_ppm  # noqa: E402

REST = re.compile(r"\|-> Icon rests: (.+) at (-?\d+), (-?\d+)$")
BASKET = re.compile(r"\|-> Wastebasket rests at (-?\d+), (-?\d+)$")


def shell_link():
    """The smallest shell link: the header alone (size, class id, no flags or targets)."""
    clsid = bytes.fromhex("0114020000000000c000000000000046")
    return struct.pack("<I", 0x4C) + clsid + bytes(0x4C - 20)


DESKTOP = {"Notes.txt": "a note", "Report.txt": "a report", "Budget.csv": "1;2;3",
           "Pictures/": None, "Music/": None, "Editor.lnk": shell_link()}


def start(session, pointer=0):
    return start_windowed(session, 0, pointer)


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


def room_traces(program, mark=0):
    """The rooms traced after log line `mark`: whenever an icon comes to rest, and at the next
    rest after a rescan of the desktop folders or a new window size, the program traces every
    icon's place and then the wastebasket's. One dict of name -> place per complete trace."""
    traces, current = [], {}
    for line in program.log_lines()[mark:]:
        line = line.rstrip()
        m = REST.search(line)
        if m:
            current[m.group(1)] = (int(m.group(2)), int(m.group(3)))
        elif BASKET.search(line):
            traces.append(current)
            current = {}
    return traces


def wait_room(program, mark, names, what, timeout=30.0):
    """Waits until the latest room traced after line `mark` holds exactly the icons `names`;
    returns its places."""
    names = set(names)

    def shown():
        traces = room_traces(program, mark)
        return traces and set(traces[-1]) == names and traces[-1]
    try:
        return harness.wait_until(shown, what, timeout)
    except HarnessError:
        traces = room_traces(program, mark)
        latest = sorted(traces[-1]) if traces else "no room traced"
        raise HarnessError("%s: the room shows %s, expected %s" % (what, latest, sorted(names))) from None


def check_room(program, mark, before, removed=(), added=()):
    """After a file operation: the room traced after `mark` shows the icons of the room `before`
    less `removed` plus `added`."""
    return wait_room(program, mark, (set(before) - set(removed)) | set(added),
                     "the room after removing %r and adding %r" % (list(removed), list(added)))


def room_at_size(session, program, window, size):
    """The room as the program traces it once the window has the outer size (width, height)
    again and has come to rest: a new size traces the places anew."""
    current = [w for w in session.find_windows(cls=MAIN_CLASS) if w["hwnd"] == window["hwnd"]][0]
    left, top, right, bottom = current["rect"]
    if (right - left, bottom - top) != tuple(size):
        resets = len(back_buffers(program))
        session.resize(window, *size)
        harness.wait_until(lambda: len(back_buffers(program)) > resets or None, "the device at the window's size")

        def traced():
            lines = program.log_lines()
            reset = max(i for i, line in enumerate(lines) if "Back buffer: " in line)
            return room_traces(program, reset) or None
        harness.wait_until(traced, "the room traced at the new size")
    settle(program, quiet=2.0)
    return room_traces(program)[-1]


def outer_size(window):
    left, top, right, bottom = window["rect"]
    return right - left, bottom - top


def moved_places(before, after, tolerance=6):
    """The icons of `before` missing from `after` or traced more than `tolerance` pixels away;
    `tolerance` may also be a function of the icon's name."""
    allowed = tolerance if callable(tolerance) else (lambda name: tolerance)
    return {name: (at, after.get(name)) for name, at in before.items()
            if name not in after or max(abs(a - b) for a, b in zip(at, after[name])) > allowed(name)}


def is_flat(matrix):
    """Whether a stored pose lies flat: the icon's own z axis within 2.5 degrees of the vertical."""
    return abs(matrix[10]) > 0.999


def yaw(matrix):
    """The direction on the floor, in radians, of the icon's own x axis (the first row)."""
    return math.atan2(matrix[1], matrix[0])


def turn_between(a, b):
    """The angle from a to b, in radians, between -pi and pi."""
    return (b - a + math.pi) % (2 * math.pi) - math.pi


def turned_poses(before, after, tolerance=0.02, tilted=True):
    """The paths whose stored rotation differs. For an icon that rested flat (its own z axis
    within 2.5 degrees of the vertical) that is the direction of its x axis on the floor: the small
    fall of a restart may settle a slight tilt, a corner on a thin neighbour, fully flat. For one
    that rested tilted it is the whole rotation (the upper 3 x 3), unless `tilted` is off."""
    def turned(m, n):
        if is_flat(m):
            return abs(turn_between(yaw(m), yaw(n))) > tolerance
        return tilted and max(abs(m[r * 4 + c] - n[r * 4 + c]) for r in range(3) for c in range(3)) > tolerance
    return sorted(path for path, m in before.items() if path in after and turned(m, after[path]))


def brightness(colour):
    return sum(colour)


def stored_matrices(session):
    """The stored icon poses: path -> the 16 floats of each "Icon %03i" record's matrix."""
    found = {}
    count = session.reg_query(KEY, "Icon Count")
    check(count is not None, "no \"Icon Count\" stored")
    for i in range(1, struct.unpack("<i", bytes.fromhex(count))[0] + 1):
        data = bytes.fromhex(session.reg_query(KEY, "Icon %03i" % i) or "")
        length = struct.unpack_from("<i", data)[0]
        found[data[4:4 + length].decode("utf-8", errors="replace")] = struct.unpack_from("<16f", data, 4 + length)
    return found


def icon_records(session):
    """The stored icon poses: path -> (x, y, z) of each "Icon %03i" record."""
    return {path: matrix[12:15] for path, matrix in stored_matrices(session).items()}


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
    seen = room_traces(program)[-1]
    close(session, program, window)
    rested = stored_matrices(session)

    # After a restart the user sees every icon where it rested, turned as it was.
    program, window = start(session)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=2.0)
    moved = moved_places(seen, room_traces(program)[-1])
    check(not moved, "icons not where they rested after the restart (before, after): %r" % moved)
    close(session, program, window)
    again = stored_matrices(session)
    far = [path for path, m in rested.items()
           if path not in again or max(abs(a - b) for a, b in zip(m[12:15], again[path][12:15])) > 0.05]
    check(not far, "icons not where they rested after the restart: %r" % far)
    turned = turned_poses(rested, again)
    check(not turned, "icons turned after the restart: %r" % turned)


# Desktop scenarios driven with pointer and keys -------------------------------------------

FILL = re.compile(r"\|-> Wastebasket fill: (\d+) items in the Recycle Bin")
LASSO = re.compile(r"\|-> Lasso selects (\d+): (.*)$")
IDYES = 6


def desktop_files(session):
    """Every file and folder of the scratch desktop: relative path -> content (None: folder)."""
    found = {}
    for folder, dirs, files in os.walk(session.desktop_dir):
        for name in dirs:
            found[os.path.relpath(os.path.join(folder, name), session.desktop_dir) + "/"] = None
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as data:
                found[os.path.relpath(path, session.desktop_dir)] = data.read()
    return found


def trash_content(session, name):
    path = os.path.join(session.trash_dir(), name)
    with open(path, "rb") as data:
        return data.read()


def check_only(before, after, removed=(), added=()):
    """The desktop holds what it held before, less `removed` and plus `added`, nothing else."""
    expected = {k: v for k, v in before.items() if k not in removed}
    for name in added:
        check(name in after, "%s missing after the step; desktop: %r" % (name, sorted(after)))
        expected[name] = after[name]
    lost = sorted(k for k in expected if k not in after)
    changed = sorted(k for k in expected if k in after and after[k] != expected[k])
    extra = sorted(k for k in after if k not in expected)
    check(not lost and not changed and not extra,
          "desktop files lost %r, changed %r, unexpected %r" % (lost, changed, extra))


def fill_counts(program):
    return [int(m.group(1)) for m in (FILL.search(line) for line in program.log_lines()) if m]


def basket_place(program):
    found = [BASKET.search(line.rstrip()) for line in program.log_lines()]
    return [(int(m.group(1)), int(m.group(2))) for m in found if m][-1]


def ready(session):
    """The program at rest with the scratch desktop shown and its window active."""
    session.prepare_desktop(DESKTOP)
    program, window = start(session)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=2.0)
    origin = client_origin(window)
    width, _ = window["client"]
    # The window's first click may only activate it: on the far wall, away from every icon.
    session.xdotool("mousemove", origin[0] + width // 2, origin[1] + 10)
    session.xdotool("click", "1")
    time.sleep(0.5)
    settle(program, quiet=1.0)
    return program, window, origin


def select_icon(session, program, origin, name):
    x, y = rest_places(program)[name]
    session.xdotool("mousemove", origin[0] + x, origin[1] + y)
    time.sleep(0.3)
    session.xdotool("click", "1")
    time.sleep(0.3)
    # The pointer leaves the icon so that nothing hovers over it in the next step.
    session.xdotool("mousemove", origin[0] + 20, origin[1] + 10)
    settle(program, quiet=1.0)


def answer_confirmation(session, program, done):
    """Waits until done() holds; a confirmation box of the shell on the way is answered Yes."""
    def step():
        if done():
            return True
        for box in session.find_windows(cls="#32770"):
            if box["visible"] and box["text"] != "Veldana":
                session.post(box, harness.WM_COMMAND, IDYES)
        return False
    harness.wait_until(step, "the shell's operation to finish")


def check_deleted(session, program, before, name, fills_before):
    answer_confirmation(session, program, lambda: name not in desktop_files(session))
    harness.wait_until(lambda: name in session.trash_names() or None, "%s in the trash" % name)
    check(trash_content(session, name) == before[name], "%s changed in the trash" % name)
    check_only(before, desktop_files(session), removed=[name])
    counts = harness.wait_until(lambda: fill_counts(program)[len(fills_before):] or None,
                                "the wastebasket's fill to change")
    previous = fills_before[-1] if fills_before else 0
    check(counts[-1] == previous + 1, "Recycle Bin count %r after %d" % (counts, previous))


def drag_steps(session, origin, start, end, steps=8, pause=0.05):
    """Moves the pointer from start to end (client pixels) in even steps."""
    for step in range(1, steps + 1):
        session.xdotool("mousemove", origin[0] + start[0] + (end[0] - start[0]) * step // steps,
                        origin[1] + start[1] + (end[1] - start[1]) * step // steps)
        time.sleep(pause)


def drag_into_basket(session, origin, place, basket, below=0):
    """An icon dragged with the left button lifts while the right one is held too, and drops
    into the basket from above: pressed at place, carried over the basket's traced foot (below
    pixels lower) and let go of there."""
    x, y = place
    session.xdotool("mousemove", origin[0] + x, origin[1] + y)
    time.sleep(0.3)
    session.xdotool("mousedown", "1")
    session.xdotool("mousemove", origin[0] + x + 5, origin[1] + y + 5)
    time.sleep(0.2)
    session.xdotool("mousedown", "3")
    drag_steps(session, origin, place, (basket[0], basket[1] + below), steps=20)
    time.sleep(1.5)
    session.xdotool("mouseup", "3")
    time.sleep(1.0)
    session.xdotool("mouseup", "1")


def dropped(session, program, name, timeout=harness.TIMEOUT, visible_only=False):
    """After a release over the basket: true once the file is gone or the shell asks to confirm
    the delete (the program waits inside the shell's dialog then, drawing nothing), false once the
    desktop has come to rest with the file still there. With `visible_only` a dialog counts only
    while it is shown."""
    deadline = time.monotonic() + timeout
    lines, since = frame_lines(program), time.monotonic()
    while True:
        if name not in desktop_files(session) or [
                w for w in session.find_windows(cls="#32770") if w["visible"] or not visible_only]:
            return True
        if lines and "At rest" in lines[-1] and time.monotonic() - since >= 2.0:
            return False
        check(time.monotonic() < deadline, "no drop and no rest:\n" + program.log_text())
        time.sleep(0.2)
        now = frame_lines(program)
        if now != lines:
            lines, since = now, time.monotonic()


def scenario_basket_drop(session):
    program, window, (x0, y0) = ready(session)
    before = desktop_files(session)
    fills = fill_counts(program)
    name = "Report.txt"
    room, mark = room_traces(program)[-1], len(program.log_lines())
    bx, by = basket_place(program)
    shot_before = read_ppm(session.screenshot(os.path.join(session.root, "basket-before.ppm")))
    # An icon dragged with the left button lifts while the right one is held too, and drops into
    # the basket from above. The basket's traced place is its foot; should a drop miss, it is
    # tried again a little higher.
    for below in (0, -20, -40, 10):
        drag_into_basket(session, (x0, y0), rest_places(program)[name], (bx, by), below)
        session.xdotool("mousemove", x0 + 20, y0 + 10)
        if dropped(session, program, name):
            break
    check_deleted(session, program, before, name, fills)
    check_room(program, mark, room, removed=[name])
    settle(program, quiet=2.0)
    shot_after = read_ppm(session.screenshot(os.path.join(session.root, "basket-after.ppm")))
    changed = sum(1 for dx in range(-30, 31, 3) for dy in range(-40, 21, 3)
                  if pixel(shot_before, x0 + bx + dx, y0 + by + dy) != pixel(shot_after, x0 + bx + dx, y0 + by + dy))
    check(changed > 0, "the wastebasket looks as before its filling")
    close(session, program, window)
    check_only(before, desktop_files(session), removed=[name])


def scenario_delete_key(session):
    program, window, origin = ready(session)
    before = desktop_files(session)
    fills = fill_counts(program)
    select_icon(session, program, origin, "Budget.csv")
    room, mark = room_traces(program)[-1], len(program.log_lines())
    session.xdotool("key", "Delete")
    check_deleted(session, program, before, "Budget.csv", fills)
    check_room(program, mark, room, removed=["Budget.csv"])
    close(session, program, window)
    check_only(before, desktop_files(session), removed=["Budget.csv"])


def scenario_rename_key(session):
    program, window, origin = ready(session)
    before = desktop_files(session)
    select_icon(session, program, origin, "Notes.txt")
    room, mark = room_traces(program)[-1], len(program.log_lines())
    session.xdotool("key", "F2")
    # The dialog's title is in the interface's language: it is the dialog the main window owns.
    def dialogs():
        return [w for w in session.find_windows(cls="#32770") if w["owner"] == window["hwnd"] and w["visible"]]
    harness.wait_until(dialogs, "the rename dialog shown")
    # The edit shows the name without its hidden extension, which the rename keeps.
    session.xdotool("key", "ctrl+a")
    session.xdotool("type", "--delay", "50", "Memo")
    session.xdotool("key", "Return")
    harness.wait_until(lambda: "Memo.txt" in desktop_files(session) or None, "Memo.txt on the desktop")
    harness.wait_until(lambda: not dialogs(), "the rename dialog closed")
    after = desktop_files(session)
    check(after["Memo.txt"] == before["Notes.txt"], "the renamed file's content changed")
    check_only(before, after, removed=["Notes.txt"], added=["Memo.txt"])
    check_room(program, mark, room, removed=["Notes.txt"], added=["Memo.txt"])
    close(session, program, window)


def put_common_files(session, files):
    """Writes files (name -> bytes) onto the common desktop; returns its folder."""
    common = session.common_desktop_dir()
    os.makedirs(common, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(common, name), "wb") as out:
            out.write(data)
    return common


def wait_pasted(session, program, name, data, what):
    """After a paste: waits, answering the shell's questions Yes, until the file is on the user's
    desktop with its whole content."""
    answer_confirmation(session, program, lambda: name in desktop_files(session))
    harness.wait_until(lambda: desktop_files(session)[name] == data or None, what)


def screen(session, name):
    return read_ppm(session.screenshot(os.path.join(session.root, name + ".ppm")))


def changed_pixels(before, after, origin, place, reach=10):
    """The share of the pixels sampled around a place (client pixels) that differ between two
    screenshots."""
    x, y = origin[0] + place[0], origin[1] + place[1]
    samples = [(x + dx, y + dy) for dx in range(-reach, reach + 1, 2) for dy in range(-reach, reach + 1, 2)]
    return sum(1 for p in samples if pixel(before, *p) != pixel(after, *p)) / len(samples)


def scenario_copy_paste(session):
    # A paste into the file's own folder makes no copy under Wine, so the files lie on the common
    # desktop and the paste puts them into the user's desktop folder.
    common = put_common_files(session, {"Shared.txt": b"shared text", "Moved.txt": b"moved text"})
    program, window, origin = ready(session)
    places = rest_places(program)
    check("Shared.txt" in places and "Moved.txt" in places, "no icons of the common desktop's files: %r" % places)

    # Ctrl+C and Ctrl+V copy: the source stays, and the copied icon keeps its look.
    before = desktop_files(session)
    room, mark = room_traces(program)[-1], len(program.log_lines())
    select_icon(session, program, origin, "Shared.txt")
    plain = screen(session, "copy-before")
    session.xdotool("key", "ctrl+c")
    time.sleep(0.5)
    settle(program, quiet=1.0)
    changed = changed_pixels(plain, screen(session, "copied"), origin, room["Shared.txt"])
    check(changed < 0.1, "a copied icon changed its look (%.0f %% of its pixels)" % (100 * changed))
    session.xdotool("key", "ctrl+v")
    wait_pasted(session, program, "Shared.txt", b"shared text", "the copy's content written")
    check_only(before, desktop_files(session), added=["Shared.txt"])
    check(open(os.path.join(common, "Shared.txt"), "rb").read() == b"shared text", "the copied file changed")
    check_room(program, mark, room)

    # Ctrl+X shows the cut icon half transparent; Ctrl+V puts the file into the user's folder.
    # Wine's paste copies whatever drop effect the clipboard names, so the source may stay.
    before = desktop_files(session)
    room, mark = room_traces(program)[-1], len(program.log_lines())
    select_icon(session, program, origin, "Moved.txt")
    plain = screen(session, "cut-before")
    session.xdotool("key", "ctrl+x")
    harness.wait_until(lambda: changed_pixels(plain, screen(session, "cut"), origin, room["Moved.txt"]) > 0.3,
                       "the cut icon drawn half transparent", timeout=10)
    session.xdotool("key", "ctrl+v")
    wait_pasted(session, program, "Moved.txt", b"moved text", "the pasted file's content written")
    check_only(before, desktop_files(session), added=["Moved.txt"])
    source = os.path.join(common, "Moved.txt")
    check(not os.path.exists(source) or open(source, "rb").read() == b"moved text", "the cut file changed")
    check_room(program, mark, room)
    close(session, program, window)


MENU_CLASS = "#32768"


def floor_spot(places, basket, width, height):
    """A point of the floor near the camera that no icon and not the wastebasket covers."""
    taken = list(places.values()) + [basket]
    for y in range(height - 40, height // 2, -30):
        for x in range(width // 2, width - 40, 40):
            if all(abs(x - px) > 60 or abs(y - py) > 60 for px, py in taken):
                return x, y
    raise HarnessError("no free floor: icons %r, basket %r" % (places, basket))


def open_menus(session, pid):
    return [w for w in session.find_windows(cls=MENU_CLASS) if w["visible"] and w["pid"] == pid]


def scenario_desktop_menu(session):
    """A right click on empty floor opens the desktop's own menu (under Wine, whose shell has no
    desktop view, the program tracks the desktop folder's: Line up Icons, Refresh, Paste, Paste
    as Link, Properties); its Paste puts the clipboard's file onto the desktop."""
    put_common_files(session, {"Shared.txt": b"shared text"})
    program, window, (x0, y0) = ready(session)
    before = desktop_files(session)
    select_icon(session, program, (x0, y0), "Shared.txt")
    session.xdotool("key", "ctrl+c")
    time.sleep(0.5)
    width, height = window["client"]
    x, y = floor_spot(rest_places(program), basket_place(program), width, height)
    session.xdotool("mousemove", x0 + x, y0 + y)
    time.sleep(0.3)
    session.xdotool("click", "3")
    harness.wait_until(lambda: open_menus(session, window["pid"]), "the desktop's menu")
    # Paste is its third entry.
    for key in ["Down", "Down", "Down", "Return"]:
        session.xdotool("key", key)
        time.sleep(0.2)
    wait_pasted(session, program, "Shared.txt", b"shared text", "the pasted file's content written")
    harness.wait_until(lambda: not open_menus(session, window["pid"]), "the menu closed")
    check_only(before, desktop_files(session), added=["Shared.txt"])
    close(session, program, window)


def scenario_desktop_menu_child(session):
    """Over the shell's desktop (FakeDesktop.exe stands in for its windows) a right click on empty
    floor hands the menu to the shell's desktop view, which shows its own."""
    session.prepare_desktop(DESKTOP)
    session.reg_add(KEY, "DynMousePointer", flag(0))
    session.reg_add(KEY, "InfoToolTip", flag(0) + flag(0))
    desktop = session.start(session.tool("FakeDesktop.exe"))
    session.wait_window(cls="SysListView32")
    program = session.start(session.install(), "-log")
    program.wait_log(["|-> Main loop", "|-> Icon rests: "])
    settle(program, quiet=2.0)
    window = session.wait_window(cls=MAIN_CLASS)
    view = session.wait_window(cls="SHELLDLL_DefView")
    left, top = window["rect"][0], window["rect"][1]
    width, height = window["client"]
    x, y = floor_spot(rest_places(program), basket_place(program), width, height)
    session.xdotool("mousemove", left + x, top + y)
    time.sleep(0.3)
    session.xdotool("click", "1")  # the first click may only activate the window
    time.sleep(0.5)
    session.xdotool("click", "3")
    menus = harness.wait_until(lambda: open_menus(session, view["pid"]), "the shell desktop's menu")
    check(not open_menus(session, window["pid"]), "the program showed a menu of its own as well")
    # The menu opens at the click's point (above it near the screen's bottom).
    mleft, mtop, mright, mbottom = menus[0]["rect"]
    check(mleft - 40 <= left + x <= mright + 40 and mtop - 40 <= top + y <= mbottom + 40,
          "the menu at %r, the click at %r" % (menus[0]["rect"], (left + x, top + y)))
    # A click on the far wall closes it (the keys go to the program's window, not to the menu).
    session.xdotool("mousemove", left + width // 2, top + 10)
    time.sleep(0.3)
    session.xdotool("click", "1")
    harness.wait_until(lambda: not open_menus(session, view["pid"]), "the menu closed")
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")
    check(desktop.running(), "the desktop ended with the program")


def lasso_outline(places, basket):
    """Three icons and an outline around only them: (names, points), the first point on empty
    floor where the press starts; None when the icons lie too close for one."""
    margin, reach = 18, 40
    for chosen in itertools.combinations(sorted(places), 3):
        xs = [places[n][0] for n in chosen]
        ys = [places[n][1] for n in chosen]
        left, right, top, bottom = min(xs) - margin, max(xs) + margin, min(ys) - margin, max(ys) + margin
        middle = (top + bottom) // 2
        outline = [(left - reach, middle), (left, top), (right, top), (right + reach, middle),
                   (right, bottom), (left, bottom), (left - reach, middle + 4)]
        others = [places[n] for n in places if n not in chosen] + [basket]
        inside = [p for p in others if left - reach <= p[0] <= right + reach and top <= p[1] <= bottom]
        sx, sy = outline[0]
        near = [p for p in others + [places[n] for n in chosen] if abs(p[0] - sx) < 30 and abs(p[1] - sy) < 30]
        if not inside and not near:
            return list(chosen), outline
    return None


def scenario_lasso(session):
    program, window, (x0, y0) = ready(session)
    before = desktop_files(session)
    places = rest_places(program)
    found = lasso_outline(places, basket_place(program))
    check(found, "no three icons lie apart from the others: %r" % places)
    chosen, outline = found
    # The icon farthest from the chosen ones shows what an unselected icon looks like.
    other = max((n for n in places if n not in chosen),
                key=lambda n: min(abs(places[n][0] - places[c][0]) + abs(places[n][1] - places[c][1]) for c in chosen))
    plain = screen(session, "lasso-before")
    session.xdotool("mousemove", x0 + outline[0][0], y0 + outline[0][1])
    time.sleep(0.3)
    session.xdotool("mousedown", "1")
    at = outline[0]
    for cx, cy in outline[1:]:
        for step in range(1, 9):
            session.xdotool("mousemove", x0 + at[0] + (cx - at[0]) * step // 8, y0 + at[1] + (cy - at[1]) * step // 8)
            time.sleep(0.03)
        at = (cx, cy)
    session.xdotool("mouseup", "1")
    line = harness.wait_until(lambda: [m for m in (LASSO.search(l) for l in program.log_lines()) if m] or None,
                              "the lasso's selection in the trace")[-1]
    check(sorted(line.group(2).split(", ")) == sorted(chosen),
          "the lasso selects %r, drawn around %r" % (line.group(2), chosen))
    # The selected icons are drawn highlighted, the others as before.
    session.xdotool("mousemove", x0 + 20, y0 + 10)
    settle(program, quiet=1.0)
    selected = screen(session, "lasso-after")
    looks = {name: changed_pixels(plain, selected, (x0, y0), places[name]) for name in chosen + [other]}
    check(all(looks[name] > 0.3 for name in chosen) and looks[other] < 0.1,
          "share of pixels changed by the lasso, %s unselected: %r" % (other, looks))
    check_only(before, desktop_files(session))
    close(session, program, window)


def room_box(window):
    """The room's inside as the program builds it: 10 deep and high, as wide as the client's
    aspect makes it, centred on (0, 0, 3.1); the floor is at the large-z side."""
    width, height = window["client"]
    half = (5.0 * width / height, 5.0, 5.0)
    centre = (0.0, 0.0, 3.1)
    return [c - h for c, h in zip(centre, half)], [c + h for c, h in zip(centre, half)]


def flick_left(session, window, origin, place):
    """A fast flick of the icon at the client place towards the left wall: the icon flies on
    after the release; the pointer then waits at the top of the client."""
    (x0, y0), (x, y) = origin, place
    width, height = window["client"]
    session.xdotool("mousemove", x0 + x, y0 + y)
    time.sleep(0.3)
    session.xdotool("mousedown", "1")
    time.sleep(0.2)
    for step in range(1, 6):
        session.xdotool("mousemove", x0 + x - (x - 40) * step // 5, y0 + y + (height // 2 - y) * step // 5)
        time.sleep(0.01)
    session.xdotool("mouseup", "1")
    session.xdotool("mousemove", x0 + width // 2, y0 + 10)


def scenario_throw(session):
    program, window, (x0, y0) = ready(session)
    before = desktop_files(session)
    name = "Notes.txt"
    records = icon_records(session)
    path = [p for p in records if p.endswith("\\" + name)][0]
    x, y = rest_places(program)[name]
    # A fast flick towards the left wall: the icon flies on after the release.
    flick_left(session, window, (x0, y0), (x, y))
    harness.wait_until(lambda: rest_places(program).get(name) != (x, y) or None, "%s at rest elsewhere" % name)
    settle(program, quiet=2.0)
    pose = icon_records(session)[path]
    check(max(abs(a - b) for a, b in zip(pose, records[path])) > 0.5, "%s was not thrown: %r" % (name, pose))
    low, high = room_box(window)
    check(all(lo <= v <= hi for lo, v, hi in zip(low, pose, high)),
          "%s rests at %r, outside the room %r to %r" % (name, pose, low, high))
    check_only(before, desktop_files(session))
    close(session, program, window)


def capture_audio(session):
    """An ALSA device for the session that writes everything played into a raw file (16-bit
    samples as the program opens it); returns the file's path."""
    out = os.path.join(session.root, "audio.raw")
    with open(os.path.join(session.home, ".asoundrc"), "w") as config:
        config.write('pcm.!default {\n    type file\n    slave.pcm "null"\n    file "%s"\n    format "raw"\n}\n'
                     'ctl.!default {\n    type hw\n    card 0\n}\n' % out)
    return out


def loudest(path, offset):
    """The largest 16-bit sample magnitude in the raw file from the byte offset on."""
    try:
        with open(path, "rb") as raw:
            raw.seek(offset)
            data = raw.read()
    except FileNotFoundError:
        return 0
    data = data[:len(data) // 2 * 2]
    return max((abs(v) for v in struct.unpack("<%dh" % (len(data) // 2), data)), default=0)


def scenario_landing_sound(session):
    """A thrown icon knocks and slides on the floor: the sound written while it flies and lands
    is not silent (before the throw the resting room plays only silence)."""
    audio = capture_audio(session)
    program, window, (x0, y0) = ready(session)
    # The device writes on while nothing plays: half a second of the resting room is silence
    # (the start-up's landings sounded before).
    harness.wait_until(lambda: os.path.exists(audio) or None, "the sound device's output file")
    rest = os.path.getsize(audio)
    half_second = 44100 * 4 // 2
    harness.wait_until(lambda: os.path.getsize(audio) > rest + half_second or None, "more sound output")
    offset = os.path.getsize(audio)
    check(loudest(audio, rest) < 100, "the resting room is not silent: %d" % loudest(audio, rest))
    name = "Notes.txt"
    x, y = rest_places(program)[name]
    # A flick towards the left wall, away from the wastebasket: the icon flies, lands and slides.
    flick_left(session, window, (x0, y0), (x, y))
    harness.wait_until(lambda: loudest(audio, offset) > 1000 or None, "the icon's knock in the recorded sound")
    settle(program, quiet=2.0)
    close(session, program, window)


def write_bitmap(path, width=64, height=48):
    """A small 24-bit bitmap: a colour ramp, enough for a picture on the frame."""
    stride = (width * 3 + 3) & ~3
    rows = b"".join(b"".join(bytes([x * 4 % 256, y * 5 % 256, 128]) for x in range(width)).ljust(stride, b"\0")
                    for y in range(height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + rows)


def scenario_idle(session):
    write_bitmap(os.path.join(session.prefix, "drive_c", "wallpaper.bmp"))
    session.reg_add("HKCU\\Control Panel\\Desktop", "Wallpaper", "C:\\wallpaper.bmp", kind="REG_SZ")
    session.reg_add(KEY, "Activate Wallpaper", flag(1))
    session.reg_add(KEY, "Wallpaper Waiting Time", flag(2))
    program, window, (x0, y0) = ready(session)
    before = desktop_files(session)
    width, height = window["client"]
    # The pointer rests over the window; after the waiting time the camera flies to the idle view.
    # The view may have come and gone already while the desktop settled: only lines after the
    # move count.
    mark = len(program.log_lines())
    session.xdotool("mousemove", x0 + width // 2, y0 + height // 2)
    idle_lines = ["|-> Camera moves to view 2", "|-> Cursor hidden", "|-> Camera arrived at view 2"]

    def idle_shown():
        lines = iter(program.log_lines()[mark:])
        return all(any(text in line for line in lines) for text in idle_lines)
    harness.wait_until(idle_shown, "the idle view after the waiting time")
    mark = len(program.log_lines())

    # The user keeps the pointer moving while the camera flies back, so the idle time never
    # runs out on the way.
    def back_home():
        back_home.step += 1
        session.xdotool("mousemove", x0 + width // 2 + 40 + back_home.step % 2 * 10, y0 + height // 2 + 30)
        return [l for l in program.log_lines()[mark:] if "Camera arrived at view" in l] or None
    back_home.step = 0
    back = harness.wait_until(back_home, "the camera back at the default view")
    check(any("Cursor shown" in l for l in program.log_lines()[mark:]), "the cursor stays hidden")
    check("view 2" not in back[-1], "the camera stays in the idle view: %r" % back)
    # The wallpaper is read when the idle view is to start, not at every pass while the view
    # shows: the check reads its size, the frame's build its size and its picture.
    lines = program.log_lines()
    opens = sum("Filename: C:\\wallpaper.bmp" in l for l in lines)
    starts = sum("Camera moves to view 2" in l for l in lines)
    check(opens <= 3 * starts, "the wallpaper was opened %d times for %d idle views" % (opens, starts))
    check_only(before, desktop_files(session))
    close(session, program, window)


# The pointer -----------------------------------------------------------------------------

CURSORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "icons")


def cursor_file_shape(name):
    """The shape of one of the program's cursor files, as harness.Session.pointer_shape gives
    it: (width, height, hot spot, the set of the pixels its AND mask leaves opaque)."""
    with open(os.path.join(CURSORS, name), "rb") as data:
        data = data.read()
    hot_x, hot_y, _, offset = struct.unpack_from("<HHII", data, 10)
    size, width, double_height, _, bits = struct.unpack_from("<IiiHH", data, offset)
    height = double_height // 2
    palette = (1 << bits) * 4 if bits <= 8 else 0
    mask = offset + size + palette + (width * bits + 31) // 32 * 4 * height
    stride = (width + 31) // 32 * 4
    opaque = frozenset((x, height - 1 - row) for row in range(height) for x in range(width)
                       if not data[mask + row * stride + x // 8] & (0x80 >> (x % 8)))
    return width, height, (hot_x, hot_y), opaque


def scenario_pointer(session):
    """With the dynamic pointer on, the move pointer shows over an icon's centre and the rotate
    pointer at its edge, each staying while the mouse moves over it (the window answers every
    WM_SETCURSOR with the pointer chosen, never the arrow it started with); the empty room
    shows the arrow, and the window's frame the system's resize pointer."""
    session.prepare_desktop(DESKTOP)
    program, window = start(session, pointer=1)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=2.0)
    x0, y0 = client_origin(window)
    width, height = window["client"]
    move, rotate = cursor_file_shape("move.cur"), cursor_file_shape("rotate.cur")

    def shape_at(x, y, wanted, timeout):
        """Moves the pointer to the client point; the shape once it is `wanted`, else the last."""
        session.xdotool("mousemove", x0 + x, y0 + y)
        try:
            return harness.wait_until(lambda: session.pointer_shape() == wanted and wanted, "shape", timeout)
        except HarnessError:
            return session.pointer_shape()

    def stays(x, y, wanted):
        """Small moves over the point keep the shape: each is a WM_SETCURSOR of its own."""
        for step in range(6):
            session.xdotool("mousemove", x0 + x + step % 2, y0 + y + step % 3)
            time.sleep(0.1)
            if session.pointer_shape() != wanted:
                return False
        return True

    # The far wall above the icons: nothing there but the room.
    session.xdotool("mousemove", x0 + width // 2, y0 + 10)
    arrow = harness.wait_until(lambda: (lambda shape: shape if shape not in (move, rotate) else None)(
        session.pointer_shape()), "the arrow over the empty room", 10.0)

    places = rest_places(program)
    name = "Notes.txt" if "Notes.txt" in places else sorted(places)[0]
    x, y = places[name]
    check(shape_at(x, y, move, 10.0) == move, "no move pointer over the centre of %s" % name)
    check(stays(x, y, move), "the move pointer over %s went back to another shape" % name)

    # Out from the centre, away from the other icons, the edge comes before the room.
    others = [p for n, p in places.items() if n != name]
    direction = -1 if sum(px for px, _ in others) / max(len(others), 1) > x else 1
    edge = None
    for offset in range(2, 60, 2):
        if shape_at(x + direction * offset, y, rotate, 1.0) == rotate:
            edge = x + direction * offset
            break
    check(edge is not None, "no rotate pointer at the edge of %s" % name)
    check(stays(edge, y, rotate), "the rotate pointer at the edge of %s went back to another shape" % name)
    check(shape_at(width // 2, 10, arrow, 10.0) == arrow, "the empty room does not show the arrow again")

    # The left frame of the window: the system's pointer for resizing, not the room's.
    left, top, right, bottom = window["rect"]
    session.xdotool("mousemove", left + (x0 - left) // 2, (top + bottom) // 2)
    frame = harness.wait_until(lambda: (lambda shape: shape if shape != arrow else None)(session.pointer_shape()),
                               "a pointer of the frame", 10.0)
    check(frame not in (move, rotate), "the window's frame shows the room's pointer")
    close(session, program, window)


if __name__ == "__main__":
    harness.main({"room": scenario_room, "drag": scenario_drag, "basket_drop": scenario_basket_drop,
                  "delete_key": scenario_delete_key, "rename_key": scenario_rename_key,
                  "copy_paste": scenario_copy_paste, "desktop_menu": scenario_desktop_menu,
                  "desktop_menu_child": scenario_desktop_menu_child, "lasso": scenario_lasso,
                  "throw": scenario_throw, "landing_sound": scenario_landing_sound, "idle": scenario_idle,
                  "pointer": scenario_pointer})
