"""A Direct3D device reset while the user holds an icon: the window changes size under a grab
(the way a display-mode change or another program resizes it), so the device drops every
default-pool resource, is reset to the new client size and builds them again. The program keeps
running, the frame draws again at the new size, the grab goes on and the icon comes to rest
inside the room, no desktop file is lost or changed, and after a restart the icon lies where it
rested. A window that shrinks under the held icon leaves the pointer outside it: the release there
still ends the grab."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from test_desktop import (REST, check_only, close, desktop_files, drag_steps, icon_records, moved_places,  # noqa: E402
                          outer_size, ready, rest_places, room_at_size, room_box, room_traces, start,
                          stored_matrices, turned_poses)
from test_mainloop import MAIN_CLASS, back_buffers, check, settle  # noqa: E402
from test_render import drawn, pixel, read_ppm  # noqa: E402

# Trace lines of a reset that did not go cleanly.
RESET_FAULTS = ("still alive before the Reset", "could not be re-created", "Reset failed",
                "tried again later", "no device to reset")


def rests_after(program, mark, name):
    """The latest resting place of the icon traced after the last line holding mark, or None."""
    lines = program.log_lines()
    marks = [i for i, line in enumerate(lines) if mark in line]
    if not marks:
        return None
    return rests_from(lines, marks[-1], name)


def rests_from(lines, first, name):
    """The latest resting place of the icon traced from line `first` on, or None."""
    after = [REST.search(line.rstrip()) for line in lines[first:]]
    places = [(int(m.group(2)), int(m.group(3))) for m in after if m and m.group(1) == name]
    return places[-1] if places else None


def grab_notes(session):
    """Starts the desktop and presses on the resting "Notes.txt"; gives what the scenarios need
    of the moment before the grab."""
    program, window, origin = ready(session)
    grab = {"program": program, "window": window, "origin": origin, "name": "Notes.txt",
            "before": desktop_files(session), "records": icon_records(session),
            "room": room_box(window)}
    grab["path"] = [p for p in grab["records"] if p.endswith("\\" + grab["name"])][0]
    grab["place"] = rest_places(program)[grab["name"]]
    x, y = grab["place"]
    session.xdotool("mousemove", origin[0] + x, origin[1] + y)
    time.sleep(0.3)
    session.xdotool("mousedown", "1")
    # The press picks at the pointer's place when it is handled, which may be a frame later.
    time.sleep(0.2)
    return grab


def scenario_reset_during_grab(session):
    grab = grab_notes(session)
    program, window, origin, name, path = (grab[k] for k in ("program", "window", "origin", "name", "path"))
    before, records, room = grab["before"], grab["records"], grab["room"]
    x, y = grab["place"]
    width, height = window["client"]
    # Towards the room's centre, so that the icon stays on the floor.
    middle = (x + (width // 2 - x) // 2, y + (height // 2 - y) // 2)
    target = (width // 2 + (40 if x > width // 2 else -40), height // 2)
    drag_steps(session, origin, (x, y), middle)
    resets = len(back_buffers(program))
    left, top, right, bottom = window["rect"]
    session.resize(window, (right - left) * 5 // 4, (bottom - top) * 5 // 4)
    harness.wait_until(lambda: len(back_buffers(program)) > resets or None, "a reset under the grab")
    window = harness.wait_until(lambda: [w for w in session.find_windows(cls=MAIN_CLASS)
                                         if w["client"] != [width, height]], "the larger window")[0]
    new_size = "%d x %d" % tuple(window["client"])
    check(back_buffers(program)[-1] == new_size,
          "back buffer %r for a client of %s" % (back_buffers(program)[-1], new_size))
    # The held icon comes to rest under the still pointer; its place then shows that the grab
    # goes on after the reset.
    held = harness.wait_until(lambda: rests_after(program, "Back buffer: ", name), "%s held at rest" % name)
    # Still held: the grab goes on in the new view, and the frame fills the larger client area
    # (the part the old back buffer never covered shows only once a frame is presented again).
    drag_steps(session, origin, middle, target)
    w, h = window["client"]
    corners = [(origin[0] + w - 20, origin[1] + h - 20), (origin[0] + 20, origin[1] + h - 20),
               (origin[0] + w - 20, origin[1] + 20)]

    def frame_drawn():
        image = read_ppm(session.screenshot(os.path.join(session.root, "held.ppm")))
        colours = [pixel(image, px, py) for px, py in corners]
        return all(drawn(c) for c in colours) or None
    harness.wait_until(frame_drawn, "a frame of %s after the reset" % new_size, timeout=10)
    time.sleep(0.3)
    # Every icon's place is traced when one of them falls asleep, and a held icon never does: the
    # place where the released icon lies is the one traced once its own body has fallen asleep,
    # which may come seconds after the loop stopped drawing.
    released = len(program.log_lines())
    session.xdotool("mouseup", "1")
    session.xdotool("mousemove", origin[0] + w // 2, origin[1] + 10)
    moved = harness.wait_until(lambda: rests_from(program.log_lines(), released, name),
                               "%s at rest after the release" % name)
    settle(program, quiet=2.0)
    moved = rests_from(program.log_lines(), released, name)
    check(abs(moved[0] - held[0]) + abs(moved[1] - held[1]) > 40,
          "%s rests at %r, held after the reset at %r" % (name, moved, held))
    check(program.running(), "the program ended after the reset")
    faults = [line for line in program.log_lines() if any(f in line for f in RESET_FAULTS)]
    check(not faults, "the reset did not go cleanly:\n" + "\n".join(faults))
    pose = icon_records(session)[path]
    check(max(abs(a - b) for a, b in zip(pose, records[path])) > 0.3, "%s was not moved: %r" % (name, pose))
    low, high = room
    check(all(lo <= v <= hi for lo, v, hi in zip(low, pose, high)),
          "%s rests at %r, outside the room %r to %r" % (name, pose, low, high))
    check_only(before, desktop_files(session))
    # The restart opens the window at its first size: the room the user saw is traced there.
    seen = room_at_size(session, program, window, outer_size(grab["window"]))
    close(session, program, window)
    rested = stored_matrices(session)

    program, window = start(session)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=2.0)
    moved = moved_places(seen, room_traces(program)[-1])
    check(not moved, "icons not where they rested after the restart (before, after): %r" % moved)
    close(session, program, window)
    again = stored_matrices(session)
    check(max(abs(a - b) for a, b in zip(rested[path][12:15], again[path][12:15])) <= 0.05,
          "%s rested at %r, lies at %r after the restart" % (name, rested[path][12:15], again[path][12:15]))
    turned = turned_poses(rested, again)
    check(not turned, "icons turned after the restart: %r" % turned)
    check_only(before, desktop_files(session))


def scenario_reset_release_outside(session):
    """The window shrinks under the held icon until the pointer lies outside it; the release
    there still ends the grab: the loop comes to rest and the icon stays where it was let go
    while the pointer moves on."""
    grab = grab_notes(session)
    program, window, origin, name, path = (grab[k] for k in ("program", "window", "origin", "name", "path"))
    before, records, room = grab["before"], grab["records"], grab["room"]
    x, y = grab["place"]
    width, height = window["client"]
    # Down to the right: the half-size window leaves the pointer outside its client area.
    outside = (width * 3 // 4, height * 3 // 4)
    drag_steps(session, origin, (x, y), outside)
    resets = len(back_buffers(program))
    left, top, right, bottom = window["rect"]
    session.resize(window, (right - left) // 2, (bottom - top) // 2)
    harness.wait_until(lambda: len(back_buffers(program)) > resets or None, "a reset under the grab")
    time.sleep(0.5)
    session.xdotool("mouseup", "1")
    released = icon_records(session)
    # Away from the place of release, to the window's far corner: a grab that goes on would
    # follow the pointer there.
    session.xdotool("mousemove", origin[0] + 5, origin[1] + 5)
    settle(program, quiet=2.0, timeout=20)
    pose = icon_records(session)[path]
    check(max(abs(a - b) for a, b in zip(pose, records[path])) > 0.3, "%s was not moved: %r" % (name, pose))
    low, high = room
    check(all(lo <= v <= hi for lo, v, hi in zip(low, pose, high)),
          "%s rests at %r, outside the room %r to %r" % (name, pose, low, high))
    check(max(abs(a - b) for a, b in zip(pose, released[path])) < 2.0,
          "%s followed the pointer after the release: %r, then %r" % (name, released[path], pose))
    check_only(before, desktop_files(session))
    close(session, program, session.wait_window(cls=MAIN_CLASS))


if __name__ == "__main__":
    harness.main({"reset_during_grab": scenario_reset_during_grab,
                  "reset_release_outside": scenario_reset_release_outside})
