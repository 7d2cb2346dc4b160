"""The desktop's work with the shell, driven with real pointer and keys. Names outside the ANSI
code page (Japanese, Greek, Cyrillic) and one inside it ("ä") beside look-alike ASCII names: a
delete, a rename to a Greek name, a cut and paste from the common desktop and a drop into the
wastebasket each change exactly the one file meant, as checksums of every file in both desktop
folders and the trash show after each step (a file named "???.txt" would take every three-letter
.txt file along). The shell's confirmation belongs to the main window,
also while another window of the program is the active one."""

import hashlib
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import WM_COMMAND  # noqa: E402
from test_desktop import (basket_place, client_origin, close, drag_into_basket, drag_steps, dropped,  # noqa: E402
                          put_common_files, rest_places)
from test_mainloop import check, settle, start_windowed  # noqa: E402

IDYES = 6
IDNO = 7
WM_KEYDOWN = 0x0100
VK_DELETE = 0x2E
COMMAND_INFO = 30003
DIALOG_CLASS = "#32770"

JAPANESE = "\u65e5\u672c\u8a9e.txt"           # 日本語.txt
GREEK = "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt"  # Ελληνικά.txt
CYRILLIC = "\u041f\u0440\u0438\u0432\u0435\u0442.txt"  # Привет.txt
UMLAUT = "B\u00e4r.txt"                       # Bär.txt
RENAMED = "\u03a9mega"                        # Ωmega, typed without the hidden extension
# Three-letter .txt names: what a "???.txt" wildcard would take along.
USER_FILES = [JAPANESE, CYRILLIC, UMLAUT, "abc.txt", "xyz.txt", "Notes.txt"]


def checksums(session):
    """"user/NAME", "common/NAME" and "trash/NAME" -> sha1 of every file there."""
    found = {}
    folders = {"user": session.desktop_dir, "common": session.common_desktop_dir(), "trash": session.trash_dir()}
    for label, root in folders.items():
        if not os.path.isdir(root):
            continue
        for folder, _, files in os.walk(root):
            for name in files:
                path = os.path.join(folder, name)
                with open(path, "rb") as data:
                    found[label + "/" + os.path.relpath(path, root)] = hashlib.sha1(data.read()).hexdigest()
    return found


def changed(before, moves=(), copies=()):
    """What the files should be after the moves and copies (from key, to key), nothing else."""
    expected = dict(before)
    for source, target in copies:
        expected[target] = expected[source]
    for source, target in moves:
        expected[target] = expected.pop(source)
    return expected


def difference(expected, found):
    return {"missing": sorted(k for k in expected if k not in found),
            "changed": sorted(k for k in expected if k in found and found[k] != expected[k]),
            "unexpected": sorted(k for k in found if k not in expected)}


class Desk:
    """The program over the scratch desktop, with the step's oracle."""

    def __init__(self, session):
        self.session = session
        session.prepare_desktop({name: "content of %s\r\n" % name for name in USER_FILES})
        put_common_files(session, {GREEK: ("shared %s\r\n" % GREEK).encode("utf-8")})
        self.program, self.window = start_windowed(session, 0)
        self.program.wait_log(["|-> Icon rests: "])
        settle(self.program, quiet=2.0)
        self.x0, self.y0 = client_origin(self.window)
        self.width, self.height = self.window["client"]
        places = rest_places(self.program)
        shown = [name for name in USER_FILES + [GREEK] if name in places]
        check(len(shown) == len(USER_FILES) + 1, "icons of %r only; rest places %r" % (shown, places))
        # The window's first click may only activate it: on the far wall, away from every icon.
        self.rest_pointer()
        session.xdotool("click", "1")
        time.sleep(0.5)
        settle(self.program, quiet=1.0)

    def rest_pointer(self):
        self.session.xdotool("mousemove", self.x0 + self.width // 2, self.y0 + 10)

    def place(self, name):
        return rest_places(self.program)[name]

    def make_room(self, name):
        """A new icon falls at the throw-in point and may come to rest on another one: whatever
        lies on the icon's place is dragged aside until nothing rests near it."""
        for _ in range(4):
            places = rest_places(self.program)
            x, y = places[name]
            near = [n for n, (a, b) in places.items() if n != name and abs(a - x) < 40 and abs(b - y) < 40]
            if not near:
                return
            bx, by = basket_place(self.program)
            tx = x + (-160 if bx > x else 160)
            ty = y + (60 if y < self.height // 2 else -60)
            self.session.xdotool("mousemove", self.x0 + x, self.y0 + y)
            time.sleep(0.3)
            self.session.xdotool("mousedown", "1")
            drag_steps(self.session, (self.x0, self.y0), (x, y), (tx, ty), steps=10)
            self.session.xdotool("mouseup", "1")
            self.rest_pointer()
            settle(self.program, quiet=2.0)
        check(False, "icons still rest on %s: %r" % (name, rest_places(self.program)))

    def select(self, name):
        self.make_room(name)
        x, y = self.place(name)
        self.session.xdotool("mousemove", self.x0 + x, self.y0 + y)
        time.sleep(0.3)
        self.session.xdotool("click", "1")
        time.sleep(0.3)
        self.rest_pointer()
        settle(self.program, quiet=1.0)

    def step(self, what, act, moves=(), copies=()):
        """Runs act and waits until the files are exactly what the moves and copies make of
        them (the shell's questions on the way answered Yes); still so once the program rests."""
        before = checksums(self.session)
        expected = changed(before, moves, copies)
        act()

        def done():
            for box in self.session.find_windows(cls=DIALOG_CLASS):
                if box["visible"] and box["pid"] == self.window["pid"]:
                    self.session.post(box, WM_COMMAND, IDYES)
            return checksums(self.session) == expected

        try:
            harness.wait_until(done, what)
        except harness.HarnessError:
            check(False, "%s: %r" % (what, difference(expected, checksums(self.session))))
        settle(self.program, quiet=2.0)
        found = checksums(self.session)
        check(found == expected, "%s, once at rest: %r" % (what, difference(expected, found)))

    def drop_into_basket(self, name):
        """Drags the icon over the wastebasket with the right button held (which lifts it) and
        lets it fall in; tried a little higher should a drop miss."""
        basket = basket_place(self.program)
        for below in (0, -20, -40, 10):
            if name not in os.listdir(self.session.desktop_dir):
                return
            self.make_room(name)
            drag_into_basket(self.session, (self.x0, self.y0), self.place(name), basket, below)
            self.rest_pointer()
            if dropped(self.session, self.program, name, visible_only=True):
                return


def scenario_shell_names(session):
    desk = Desk(session)

    def delete():
        desk.select(JAPANESE)
        session.xdotool("key", "Delete")
    desk.step("delete %s" % JAPANESE, delete, moves=[("user/" + JAPANESE, "trash/" + JAPANESE)])

    def cut_and_paste():
        desk.select(GREEK)
        session.xdotool("key", "ctrl+x")
        time.sleep(0.5)
        session.xdotool("key", "ctrl+v")
    # Wine's shell pastes a cut list as a copy (the shell of Windows moves it): the file comes
    # into the user's folder and stays on the common desktop.
    desk.step("cut %s from the common desktop and paste it" % GREEK, cut_and_paste,
              copies=[("common/" + GREEK, "user/" + GREEK)])

    def rename():
        desk.select(UMLAUT)
        session.xdotool("key", "F2")
        harness.wait_until(lambda: [w for w in session.find_windows(cls=DIALOG_CLASS)
                                    if w["visible"] and w["owner"] == desk.window["hwnd"]],
                           "the rename dialog")
        session.xdotool("key", "ctrl+a")
        session.xdotool("type", "--delay", "60", RENAMED)
        session.xdotool("key", "Return")
    desk.step("rename %s to %s" % (UMLAUT, RENAMED), rename,
              moves=[("user/" + UMLAUT, "user/" + RENAMED + ".txt")])

    desk.step("drop %s into the wastebasket" % CYRILLIC, lambda: desk.drop_into_basket(CYRILLIC),
              moves=[("user/" + CYRILLIC, "trash/" + CYRILLIC)])
    close(session, desk.program, desk.window)


def scenario_shell_owner(session):
    """A delete that arrives while the information dialog is the program's active window: the
    shell's confirmation belongs to the main window, not to that dialog (closing the dialog must
    not take the confirmation with it)."""
    desk = Desk(session)
    desk.select("Notes.txt")
    before = checksums(session)
    session.post(desk.window, WM_COMMAND, COMMAND_INFO)
    info = harness.wait_until(lambda: [w for w in session.find_windows(cls=DIALOG_CLASS)
                                       if w["visible"] and w["owner"] == desk.window["hwnd"]],
                              "the information dialog")[0]
    session.post(desk.window, WM_KEYDOWN, VK_DELETE)
    confirmation = harness.wait_until(
        lambda: [w for w in session.find_windows(cls=DIALOG_CLASS)
                 if w["visible"] and w["hwnd"] != info["hwnd"] and w["pid"] == desk.window["pid"]],
        "the shell's confirmation")[0]
    check(confirmation["owner"] == desk.window["hwnd"],
          "confirmation %r owned by %r, main window %r, information dialog %r"
          % (confirmation["text"], confirmation["owner"], desk.window["hwnd"], info["hwnd"]))
    session.post(confirmation, WM_COMMAND, IDNO)
    harness.wait_until(lambda: not [w for w in session.find_windows(cls=DIALOG_CLASS)
                                    if w["hwnd"] == confirmation["hwnd"] and w["visible"]],
                       "the confirmation closed")
    session.post(info, WM_COMMAND, 1)
    check(checksums(session) == before, "files changed after No: %r" % difference(before, checksums(session)))
    close(session, desk.program, desk.window)


if __name__ == "__main__":
    harness.main({"shell_names": scenario_shell_names, "shell_owner": scenario_shell_owner})
