"""A long randomised desktop session: random pointer and key input (grabs, throws, lifts with
both buttons, lassos, Ctrl selections, Delete, drops into the wastebasket, cut/copy/paste, F2
renames with good and bad names, context menus closed with Escape, window resizes) over a scratch
desktop of small files with known content, a few named outside the ANSI code page. After every step an oracle checks that no file was
lost or changed (deleted ones lie in the trash with their content), that the program answers a
sent message, and it records the process's handle and memory figures, which must stay flat. After
the first start and at the end every icon is where a user can see it (icon_places.py).
After a restart every icon lies and is drawn where it rested, and one that rested flat is turned
as it was (one that rested tilted on a neighbour's edge may only slip off it); the log names the
icons still moving at the close. Also: a desktop folder unreadable at start keeps every stored
pose, and its icons take them when it comes back during the run; without an audio device the
program runs silently.

Seed and step count: VELDANA_RANDOM_SEED and VELDANA_RANDOM_STEPS (the ctest entry sets seed 1
and 40 steps); scripts/random-session.sh runs it longer with any seed."""

import hashlib
import json
import os
import random
import re
import shutil
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import icon_places  # noqa: E402
from harness import HarnessError, WM_CLOSE  # noqa: E402
from test_desktop import (client_origin, icon_records, is_flat, moved_places, outer_size,  # noqa: E402
                          rest_places, room_at_size, room_traces, stored_matrices, turned_poses)
from test_mainloop import KEY, MAIN_CLASS, check, flag, frame_lines, settle  # noqa: E402
from test_render import drawn, pixel, read_ppm  # noqa: E402

SEED = int(os.environ.get("VELDANA_RANDOM_SEED", "1"))
STEPS = int(os.environ.get("VELDANA_RANDOM_STEPS", "40"))
DIALOG_CLASS = "#32770"
MENU_CLASS = "#32768"
IDCANCEL = 2
IDYES = 6
# Growth over the session that still counts as flat (generous: Wine's own caches grow too).
HANDLE_SLACK = 60
PRIVATE_SLACK = 48 * 1024 * 1024
THREAD_SLACK = 8


# Names outside the ANSI code page (Japanese, Greek, Cyrillic) and one inside it.
WIDE_NAMES = ["\u65e5\u672c\u8a9e.txt", "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt",
              "\u041f\u0440\u0438\u0432\u0435\u0442.txt", "B\u00e4r.txt"]


def scratch_desktop(rng):
    """A few dozen files and folders, each file's content unique to it."""
    entries = {}
    for i in range(24):
        entries["File %02d.txt" % i] = "content of file %d, seed %d\r\n" % (i, SEED)
    for name in WIDE_NAMES:
        entries[name] = "content of %s, seed %d\r\n" % (name, SEED)
    for f in range(4):
        entries["Folder %d/" % f] = None
        for j in range(rng.randint(1, 3)):
            entries["Folder %d/Inner %d.txt" % (f, j)] = "inner %d of folder %d\r\n" % (j, f)
    return entries


def tree(root):
    """path (relative) -> sha1 of every file below root."""
    found = {}
    if not os.path.isdir(root):
        return found
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as data:
                found[os.path.relpath(path, root)] = hashlib.sha1(data.read()).hexdigest()
    return found


class Oracle:
    """Knows every file's content; after each step every original content must still be on the
    desktop (any name, any folder) or in the trash, and no file may hold anything else."""

    def __init__(self, session):
        self.session = session
        self.trash = session.trash_dir()
        self.known = set(tree(session.desktop_dir).values())
        self.before = self.snapshot()
        self.touched = set()

    def snapshot(self):
        return tree(self.session.desktop_dir), tree(self.trash)

    def check(self, step, may):
        """may: "none" (nothing changes), "trash" (a drag may drop files into the wastebasket:
        desktop files go to the trash, nothing new appears) or "any" (copies, renames too)."""
        desktop, trash = self.snapshot()
        present = set(desktop.values()) | set(trash.values())
        lost = self.known - present
        check(not lost, "step %d: contents lost: %r" % (step, sorted(lost)))
        foreign = {p: h for p, h in list(desktop.items()) + list(trash.items()) if h not in self.known}
        check(not foreign, "step %d: files changed: %r" % (step, foreign))
        old_desktop, old_trash = self.before
        changed = {p for p in set(desktop) ^ set(old_desktop)} | {p for p in set(trash) ^ set(old_trash)}
        check(may != "none" or not changed, "step %d: files changed by a quiet step: %r" % (step, sorted(changed)))
        if may == "trash":
            added = set(desktop) - set(old_desktop)
            gone = {old_desktop[p] for p in set(old_desktop) - set(desktop)}
            new_trash = {trash[p] for p in set(trash) - set(old_trash)}
            check(not added and gone <= new_trash,
                  "step %d: a drag changed more than the trash: added %r, gone %r" % (step, sorted(added), sorted(gone)))
        self.touched |= changed
        self.before = desktop, trash
        return changed


def window_tool(session, *args):
    return harness._quiet(["wine", session.tool("WindowTool.exe")] + [str(a) for a in args],
                          session.env, timeout=harness.TIMEOUT, check=False)


def host_process(program):
    """The host process that runs the program: the started one, or the first descendant whose
    command line names the program (wine may hand over to a loader process)."""
    pending = [program.process.pid]
    while pending:
        pid = pending.pop(0)
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as data:
                if os.path.basename(program.exe).encode() in data.read():
                    return pid
            with open("/proc/%d/task/%d/children" % (pid, pid)) as data:
                pending += [int(c) for c in data.read().split()]
        except OSError:
            continue
    return None


def figures(session, window, program):
    """The Windows figures (GetGuiResources, GetProcessHandleCount, private bytes; Wine answers 0
    for all of them) and the host's: open descriptors, threads, anonymous resident memory."""
    result = window_tool(session, "process", window["pid"])
    lines = [line for line in result.stdout.decode().splitlines() if line.startswith("{")]
    check(lines, "no process figures: %r" % result.stderr[-500:])
    found = json.loads(lines[0])
    pid = host_process(program)
    check(pid, "no host process of %s" % program.exe)
    found["fds"] = len(os.listdir("/proc/%d/fd" % pid))
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("RssAnon", "VmData"):
                found[key] = int(value.split()[0]) * 1024
            elif key == "Threads":
                found["threads"] = int(value)
    return found


def answers(session, window):
    return window_tool(session, "ping", window["hwnd"]).returncode == 0


def dismiss_popups(session, pid, rng, log):
    """Answers any dialog the program left open (the shell's questions mostly with Yes, so that
    deletions and overwrites really happen) and closes menus, so that input reaches the desktop.
    Returns whether a dialog was answered."""
    answered = False
    for w in session.windows():
        if w["pid"] != pid or not w["visible"] or w["parent"] != 0:
            continue
        if w["class"] == MENU_CLASS:
            log("  closing a menu")
            session.xdotool("key", "Escape")
        elif w["class"] == DIALOG_CLASS:
            answer = IDYES if rng.random() < 0.7 else IDCANCEL
            log("  answering %r with %s" % (w["text"], "Yes" if answer == IDYES else "Cancel"))
            session.post(w, harness.WM_COMMAND, answer)
            answered = True
            time.sleep(0.5)
            if any(o["hwnd"] == w["hwnd"] and o["visible"] for o in session.windows()):
                session.post(w, harness.WM_COMMAND, IDCANCEL)
        else:
            continue
        time.sleep(0.3)
    return answered


def start(session):
    session.reg_add(KEY, "FadeInFilenames", flag(0))
    session.reg_add(KEY, "DynMousePointer", flag(0))
    session.reg_add(KEY, "InfoToolTip", flag(0) + flag(0))
    exe = os.path.join(session.root, "program", "Veldana.exe")
    if not os.path.exists(exe):
        exe = session.install()
    program = session.start(exe, "-windowed -width 800 -height 600 -log")
    program.wait_log(["|-> Main loop"])
    return program, session.wait_window(cls=MAIN_CLASS, text="Veldana")


def close(session, program, window):
    session.post(window, WM_CLOSE)
    code = program.wait_exit()
    # The engine's shutdown closes the log, so a fault after it (Direct3D's or COM's release, a
    # static destructor, a thread left running) shows only in the exit code and Wine's output.
    check(code == 0, "exit code %d after WM_CLOSE; log ends:\n%s\nWine's output ends:\n%s"
          % (code, program.log_text()[-1500:], program.output_text()[-3000:]))


class Driver:
    """Random real input over the program's window."""

    def __init__(self, session, program, window, rng, log):
        self.session, self.program, self.window, self.rng, self.log = session, program, window, rng, log
        self.refresh()

    def refresh(self):
        self.window = [w for w in self.session.windows() if w["hwnd"] == self.window["hwnd"]][0]
        self.x0, self.y0 = client_origin(self.window)
        self.width, self.height = self.window["client"]

    def xdo(self, *args):
        self.session.xdotool(*args)

    def at(self, x, y):
        x = max(5, min(self.width - 5, x))
        y = max(5, min(self.height - 5, y))
        return self.x0 + x, self.y0 + y

    def move(self, x, y):
        self.xdo("mousemove", *self.at(x, y))

    def icon(self):
        places = rest_places(self.program)
        if not places:
            return None, (self.width // 2, self.height // 2)
        name = self.rng.choice(sorted(places))
        return name, places[name]

    def empty_spot(self):
        return self.rng.randint(20, self.width - 20), self.rng.randint(self.height // 3, self.height - 20)

    def focus(self):
        self.move(self.width // 2, 8)
        self.xdo("click", "1")
        time.sleep(0.2)

    def drag(self, start, end, button="1", steps=8, pause=0.04):
        self.move(*start)
        time.sleep(0.2)
        self.xdo("mousedown", button)
        for s in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * s // steps, start[1] + (end[1] - start[1]) * s // steps)
            time.sleep(pause)
        self.xdo("mouseup", button)

    def basket(self):
        import re
        lines = [re.search(r"\|-> Wastebasket rests at (-?\d+), (-?\d+)$", l.rstrip())
                 for l in self.program.log_lines()]
        spots = [(int(m.group(1)), int(m.group(2))) for m in lines if m]
        return spots[-1] if spots else None

    # Each operation returns (description, may it change files).

    def op_grab(self):
        name, at = self.icon()
        self.drag(at, (at[0] + self.rng.randint(-150, 150), at[1] + self.rng.randint(-100, 100)))
        return "grab %s" % name, "trash"

    def op_throw(self):
        name, at = self.icon()
        self.drag(at, (at[0] + self.rng.randint(-300, 300), at[1] + self.rng.randint(-200, 50)), steps=3, pause=0.01)
        return "throw %s" % name, "trash"

    def op_lift(self):
        name, at = self.icon()
        self.move(*at)
        time.sleep(0.2)
        self.xdo("mousedown", "1")
        self.xdo("mousedown", "3")
        for s in range(1, 6):
            self.move(at[0], at[1] - 15 * s)
            time.sleep(0.05)
        self.xdo("mouseup", "3")
        self.xdo("mouseup", "1")
        return "lift %s" % name, "trash"

    def op_lasso(self):
        cx, cy = self.empty_spot()
        r = self.rng.randint(40, 160)
        self.move(cx + r, cy)
        time.sleep(0.2)
        self.xdo("mousedown", "1")
        for s in range(1, 13):
            import math
            a = 2 * math.pi * s / 12
            self.move(int(cx + r * math.cos(a)), int(cy + 0.7 * r * math.sin(a)))
            time.sleep(0.03)
        self.xdo("mouseup", "1")
        return "lasso at %d, %d radius %d" % (cx, cy, r), "trash"

    def op_ctrl_select(self):
        names = []
        self.xdo("keydown", "ctrl")
        try:
            for _ in range(self.rng.randint(1, 3)):
                name, at = self.icon()
                self.move(*at)
                time.sleep(0.1)
                self.xdo("click", "1")
                names.append(name)
        finally:
            self.xdo("keyup", "ctrl")
        return "ctrl select %s" % names, "trash"

    def op_delete(self):
        name, at = self.icon()
        self.move(*at)
        self.xdo("click", "1")
        time.sleep(0.2)
        self.xdo("key", "Delete")
        return "delete %s" % name, "any"

    def op_basket(self):
        name, at = self.icon()
        target = self.basket()
        if not target:
            return "no wastebasket to drop %s into" % name, "none"
        self.drag(at, (target[0], target[1] - 20), steps=10)
        return "drop %s into the wastebasket" % name, "trash"

    def op_clipboard(self):
        name, at = self.icon()
        self.move(*at)
        self.xdo("click", "1")
        time.sleep(0.2)
        first = self.rng.choice(["ctrl+c", "ctrl+x"])
        self.xdo("key", first)
        time.sleep(0.3)
        self.move(*self.empty_spot())
        self.xdo("click", "1")
        time.sleep(0.2)
        self.xdo("key", "ctrl+v")
        return "%s %s then ctrl+v" % (first, name), "any"

    def op_rename(self):
        name, at = self.icon()
        self.move(*at)
        self.xdo("click", "1")
        time.sleep(0.2)
        self.xdo("key", "F2")
        new = self.rng.choice(["Renamed %d.txt" % self.rng.randint(0, 999), "\u03a9mega %d" % self.rng.randint(0, 999),
                               "bad:name?.txt", "a/b", ""])
        dialog = None
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and not dialog:
            dialog = [w for w in self.session.windows() if w["class"] == DIALOG_CLASS and w["visible"]
                      and w["pid"] == self.window["pid"]]
            time.sleep(0.2)
        if not dialog:
            return "F2 on %s showed no dialog" % name, "none"
        self.xdo("key", "ctrl+a")
        if new:
            self.xdo("type", "--delay", "20", new)
        self.xdo("key", "Return")
        time.sleep(0.5)
        return "rename %s to %r" % (name, new), "any"

    def op_menu(self):
        name, at = self.icon() if self.rng.random() < 0.6 else ("empty space", self.empty_spot())
        self.move(*at)
        self.xdo("click", "3")
        time.sleep(0.6)
        self.xdo("key", "Escape")
        return "menu on %s, Escape" % name, "none"

    def op_resize(self):
        w, h = self.rng.randint(500, 1000), self.rng.randint(400, 800)
        self.session.resize(self.window, w, h)
        time.sleep(0.5)
        self.refresh()
        return "resize to %d x %d" % (w, h), "none"

    OPS = [("grab", 4), ("throw", 3), ("lift", 2), ("lasso", 2), ("ctrl_select", 2), ("delete", 1),
           ("basket", 1), ("clipboard", 1), ("rename", 2), ("menu", 2), ("resize", 1)]

    def step(self):
        names = [n for n, _ in self.OPS]
        weights = [w for _, w in self.OPS]
        return getattr(self, "op_" + self.rng.choices(names, weights)[0])()


def scenario_random_session(session):
    rng = random.Random(SEED)
    session.prepare_desktop(scratch_desktop(rng))
    log_path = os.path.join(session.root, "random.log")
    out = open(log_path, "w")

    def log(text):
        out.write(text + "\n")
        out.flush()
        print(text, flush=True)

    log("seed %d, %d steps" % (SEED, STEPS))
    oracle = Oracle(session)
    program, window = start(session)
    first_size = outer_size(window)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=1.0)
    icon_places.check(session, program, window["client"], "rests", "after the first start")
    driver = Driver(session, program, window, rng, log)
    driver.focus()
    first = figures(session, window, program)
    log("start figures %s" % json.dumps(first))
    for step in range(1, STEPS + 1):
        what, may = driver.step()
        time.sleep(0.4)
        dismissed = dismiss_popups(session, window["pid"], rng, log)
        check(program.running(), "step %d (%s): the program ended:\n%s" % (step, what, program.log_text()[-3000:]))
        check(answers(session, window), "step %d (%s): the program does not answer" % (step, what))
        if dismissed or may != "none":
            time.sleep(1.0)   # the shell's file operation finishes
        # An answered shell question may finish what an earlier step started.
        changed = oracle.check(step, "any" if dismissed else may)
        log("step %d: %s%s" % (step, what, " -> %s" % sorted(changed) if changed else ""))
        driver.move(driver.width // 2, 8)
    settle(program, quiet=1.0, timeout=120)
    oracle.check(STEPS + 1, "any")
    last = figures(session, window, program)
    log("end figures %s" % json.dumps(last))
    log("files touched: %d" % len(oracle.touched))
    print("random session seed %d: %d steps, %d files touched, figures %s -> %s"
          % (SEED, STEPS, len(oracle.touched), json.dumps(first), json.dumps(last)))
    # Where Wine answers 0 the Windows figures say nothing; the host's stand in for them.
    for key, slack in (("handles", HANDLE_SLACK), ("gdi", HANDLE_SLACK), ("user", HANDLE_SLACK),
                       ("private", PRIVATE_SLACK), ("fds", HANDLE_SLACK), ("threads", THREAD_SLACK),
                       ("RssAnon", PRIVATE_SLACK)):
        if first.get(key, 0) > 0:
            check(last[key] - first[key] <= slack, "%s grew: %r -> %r" % (key, first, last))

    # The restart opens the window at its first size: the room the user saw is traced there.
    seen = room_at_size(session, program, window, first_size)
    close(session, program, window)
    rested = stored_matrices(session)
    icon_places.check(session, program, window["client"], "close", "at the end of the session", records=rested)
    # The program's own figures, read from inside: under Wine GetGuiResources and
    # GetProcessHandleCount answer 0 there too, the private bytes are real. Its first figure is
    # taken at the end of the start-up, before the first menus, shell dialogs and environment
    # maps of the session (about 50 MB, once), so its bound is twice the one of the figures above.
    inside = {}
    for line in program.log_lines():
        m = re.search(r"Process figures (at start|at close): GDI (\d+), USER (\d+), handles (\d+), "
                      r"private bytes (\d+) KB", line)
        if m:
            inside[m.group(1)] = dict(zip(("gdi", "user", "handles", "privateKB"), map(int, m.groups()[1:])))
    log("program's own figures %s" % json.dumps(inside))
    check(len(inside) == 2, "no figures traced by the program at start and close")
    for key, slack in (("gdi", HANDLE_SLACK), ("user", HANDLE_SLACK), ("handles", HANDLE_SLACK),
                       ("privateKB", 2 * PRIVATE_SLACK // 1024)):
        if inside["at start"][key] > 0:
            check(inside["at close"][key] - inside["at start"][key] <= slack, "%s grew: %r" % (key, inside))
    moving = [l.split(": ", 1)[1] for l in program.log_lines() if "Icon still moving at close" in l]
    log("still moving at the close: %r" % moving)
    program, window = start(session)
    settle(program, quiet=2.0, timeout=120)
    elsewhere = drawn_elsewhere(seen, room_traces(program)[-1], rested,
                                {m.replace(" (carried)", "") for m in moving})
    check(not elsewhere, "icons drawn elsewhere after the restart (before, after): %r" % elsewhere)
    close(session, program, window)
    again = stored_matrices(session)
    # An icon that rested flat lies turned as it was (one that rested tilted may slip off its
    # neighbour, above).
    turned = turned_poses(rested, again, tilted=False)
    check(not turned, "icons that rested flat turned after the restart (rotation rows before, after): %r" % [
        (path, [round(v, 3) for v in rested[path][:12]], [round(v, 3) for v in again[path][:12]]) for path in turned])
    shifts = sorted((max(abs(a - b) for a, b in zip(m[12:15], again[path][12:15])), path)
                    for path, m in rested.items() if path in again)
    log("largest shifts after the restart: %r" % shifts[-3:])
    far = {path: (m[12:15], again[path][12:15] if path in again else None)
           for path, m in rested.items() if path not in again or not kept_after_restart(m, again[path])}
    check(not far, "icons not where they rested after the restart (before, after): %r" % far)
    oracle.check(STEPS + 2, "none")
    out.close()


def kept_after_restart(before, after):
    """Whether an icon lies where it rested before the restart. Every icon starts 0.01 above its
    stored pose and falls back onto what carried it. One that rested flat (on the floor or on
    another icon) lands where it lay. One that rested tilted, one edge on the floor and the other
    on the edge of a neighbour, is held there only by friction at two edges: the small fall may
    let it slip off that edge and lie flat beside it (seen: 0.09 to 0.12 lower, under 0.02 aside).
    It must still stay where it was on the floor and come no higher."""
    shift = [b - a for a, b in zip(before[12:15], after[12:15])]
    if is_flat(before):
        return max(abs(d) for d in shift) <= 0.05
    return max(abs(shift[0]), abs(shift[1])) <= 0.1 and -0.05 <= shift[2] <= 0.2


def drawn_elsewhere(seen, shown, matrices, still=()):
    """The icons of the room `seen` that the room `shown` lacks or draws elsewhere, with the
    allowance kept_after_restart makes: a few pixels for one that rested flat (by the stored
    matrices), more for one that rested tilted and may slip off its neighbour. Icons in `still`
    were moving when the first run closed."""
    poses = {path.rsplit("\\", 1)[-1]: m for path, m in matrices.items()}
    return moved_places({name: at for name, at in seen.items() if name not in still}, shown,
                        tolerance=lambda name: 6 if name in poses and is_flat(poses[name]) else 16)


def stored_poses(session):
    count = session.reg_query(KEY, "Icon Count")
    check(count is not None, "no \"Icon Count\" stored")
    return count, icon_records(session)


def check_poses_kept(session, before, what):
    """The same "Icon Count" and a record for every path, each where it was (icons that rest
    may still creep a little between runs)."""
    count, records = stored_poses(session)
    check(count == before[0], "\"Icon Count\" %s -> %s %s" % (before[0], count, what))
    far = [path for path, at in before[1].items()
           if path not in records or max(abs(a - b) for a, b in zip(at, records[path])) > 0.05]
    check(not far, "stored poses lost or moved %s: %r" % (what, far))


def first_run(session):
    session.prepare_desktop(scratch_desktop(random.Random(SEED)))
    program, window = start(session)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=1.0)
    close(session, program, window)
    return stored_poses(session)


def run_briefly(session):
    program, window = start(session)
    settle(program, quiet=1.0, timeout=120)
    check(answers(session, window), "the program does not answer")
    close(session, program, window)
    return program


def scenario_desktop_unreadable(session):
    """The desktop folder unreadable at start (its link dangles): every stored pose stays, and
    when the folder is back during the run its icons come back to their stored places. A desktop
    emptied while the program was closed leaves neither icons nor records of the files."""
    before = first_run(session)
    desktop = session.desktop_dir
    aside = os.path.join(session.root, "aside")
    shutil.move(desktop, aside)
    os.symlink(os.path.join(session.root, "nowhere"), desktop)
    try:
        program, window = start(session)
        settle(program, quiet=1.0, timeout=120)
        check(answers(session, window), "the program does not answer")
    finally:
        os.remove(desktop)
    shutil.move(aside, desktop)
    program.wait_log(["back at its stored place"])
    settle(program, quiet=1.0, timeout=120)
    close(session, program, window)
    check_poses_kept(session, before, "with the desktop back during the run")

    shutil.move(desktop, aside)
    os.makedirs(desktop)
    run_briefly(session)
    count, records = stored_poses(session)
    check(count == "00000000" and not records, "records kept of an emptied desktop: %s %r" % (count, records))
    os.rmdir(desktop)
    shutil.move(aside, desktop)
    run_briefly(session)
    count, records = stored_poses(session)
    check(len(records) == len(before[1]), "%d of %d icons back with the desktop" % (len(records), len(before[1])))


def scenario_no_audio(session):
    """Without an audio driver the program starts, draws, answers and ends silently."""
    first_run(session)
    session.reg_add("HKCU\\Software\\Wine\\Drivers", "Audio", "", kind="REG_SZ")
    program, window = start(session)
    settle(program, quiet=1.0, timeout=120)
    check(any("Drawing: " in line for line in frame_lines(program)), "no frame drawn")
    # The room fills the client area: its corners show neither the clear colour nor the screen.
    x0, y0 = client_origin(window)
    width, height = window["client"]
    image = read_ppm(session.screenshot(os.path.join(session.root, "silent.ppm")))
    corners = [pixel(image, x, y) for x, y in ((x0 + 20, y0 + height - 20), (x0 + width - 20, y0 + height - 20),
                                               (x0 + width // 2, y0 + 20))]
    check(all(drawn(c) for c in corners), "the room is not drawn: %r" % corners)
    check(answers(session, window), "the program does not answer")
    close(session, program, window)
    check("|->Error: in DirectSoundCreate8()" in program.log_text(),
          "the sound device was created without an audio driver")


if __name__ == "__main__":
    harness.main({"random_session": scenario_random_session,
                  "random_desktop_unreadable": scenario_desktop_unreadable,
                  "random_no_audio": scenario_no_audio})
