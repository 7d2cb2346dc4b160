"""Figures of the running desktop under Wine, measured side by side in one Wine world: idle CPU
beside a bare message-loop window, frame times with 30, 100 and 300 icons, start-up time and
private bytes with 10, 100 and 300 desktop items. Prints figures and ratios; judges nothing.

    python3 desktop_bench.py --exe Veldana.exe --bare BareWindow.exe --tools DIR --template DIR
        --work DIR [--idle-seconds 20] [--move-seconds 6] [--only idle|items] [--baseline EXE]
        [--frames-only [--rounds N] [--views 1,3,4,5,6,7]] [--startup-only [--repeat 5]]

--only idle measures the idle figures alone (a few minutes); --only items the start-up, memory
and frame figures alone. --baseline names an earlier build whose idle figures are measured in the
same run, so that a change is compared under the same load. --frames-only measures only the frame
times, with 30 and 300 icons side by side, N rounds of both (quick iterations on the drawing),
first with the pointer sweeping over the settled room (the names fade in, so every pass draws),
then with the camera flying from the idle view to each default camera view of --views (the
stored setting) and back.
--startup-only measures the start-up alone: 10 and 300 items started in turn, --repeat times
each, every start with the stored poses of its own desktop; it prints the medians of the
start-up time and of every step the program times (VELDANA_STEP_TIMES) with their ratio, and
how long after the first frame the icons' images took, with the sums of the steps of that work
(marked "later": the image walks, the shell's questions, the textures made).
"""

import argparse
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import harness  # noqa: E402
from test_mainloop import KEY, MAIN_CLASS, flag, frame_lines, settle  # noqa: E402
from test_desktop import write_bitmap  # noqa: E402

FRAME_TIMES = re.compile(r"Frame times: (\d+) frames, mean (\d+) us, worst (\d+) us")
AT_REST = re.compile(r"At rest after (\d+) frames")
FRAME_COUNTS = re.compile(r"Frame calls: (.*)$")
STARTUP = re.compile(r"Start-up done after (\d+) ms, private bytes (\d+) KB")
STEP = re.compile(r"Step time (.+?): ([\d.]+) ms")
IMAGES_DONE = "Step time icon images after the first frame"
TICKS = os.sysconf("SC_CLK_TCK")


def desktop(count):
    """count plain files; every seventh is a folder so both kinds of icon are drawn."""
    return {("Folder %03d/" % i) if i % 7 == 0 else ("File %03d.txt" % i): "x"
            for i in range(count)}


def cpu_seconds(pid):
    """User plus system CPU of a Linux process (a Wine process is one), or None once gone."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS
    except (FileNotFoundError, ProcessLookupError):
        return None


def _processes():
    """(pid, command line) of every Linux process."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    yield int(entry), f.read().decode(errors="replace")
            except OSError:
                continue


def linux_pid(session, exe_name):
    """The pid of the Wine process running exe_name from this session's folder (Wine shows
    the Windows path of the program, which holds the session folder's unique name)."""
    tag = os.path.basename(session.root)
    for pid, cmdline in _processes():
        if exe_name in cmdline and tag in cmdline and "start.exe" not in cmdline:
            return pid
    return None


def wineserver_pid(session):
    for pid, cmdline in _processes():
        if "wineserver" in cmdline:
            try:
                with open("/proc/%d/environ" % pid, "rb") as f:
                    if ("WINEPREFIX=%s\0" % session.prefix).encode() in f.read() + b"\0":
                        return pid
            except OSError:
                continue
    return None


def linux_memory_kb(pid):
    """(resident, private) kilobytes of a Linux process, from /proc."""
    resident = private = 0
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                name, _, rest = line.partition(":")
                if name == "Rss":
                    resident = int(rest.split()[0])
                elif name in ("Private_Clean", "Private_Dirty"):
                    private += int(rest.split()[0])
    except OSError:
        pass
    return resident, private


def at_rest(program):
    """Whether the drawing trace's last line says the loop rests."""
    lines = frame_lines(program)
    return bool(lines) and "At rest" in lines[-1]


def idle_cpu(session, program, exe_name, seconds):
    """CPU seconds of the program and of the prefix's wineserver over `seconds` at rest."""
    pid = harness.wait_until(lambda: linux_pid(session, exe_name), "the process of " + exe_name)
    server = wineserver_pid(session)
    before = cpu_seconds(pid), cpu_seconds(server) if server else 0.0
    time.sleep(seconds)
    after = cpu_seconds(pid), cpu_seconds(server) if server else 0.0
    return after[0] - before[0], after[1] - before[1]


def start_desktop(session, count, fade, frame_times=False, step_times=False, exe=None):
    session.prepare_desktop(desktop(count))
    session.reg_add(KEY, "FadeInFilenames", flag(1 if fade else 0))
    session.reg_add(KEY, "DynMousePointer", flag(0))
    session.reg_add(KEY, "InfoToolTip", flag(0) + flag(0))
    env = {}
    if frame_times:
        env["VELDANA_FRAME_TIMES"] = "1"
    if step_times:
        env["VELDANA_STEP_TIMES"] = "1"
    program = session.start(session.install(exe), "-windowed -width 800 -height 600 -log", env=env)
    program.wait_log(["|-> Main loop"], timeout=120)
    window = session.wait_window(cls=MAIN_CLASS, text="Veldana")
    return program, window


def stop(session, program, window):
    session.post(window, harness.WM_CLOSE)
    program.wait_exit(timeout=60)


def startup_figures(program):
    for line in program.log_lines():
        m = STARTUP.search(line)
        if m:
            return int(m.group(1)), int(m.group(2))
    return None, None


def step_figures(program):
    """{step name: milliseconds} of the step-time lines up to the start-up line."""
    steps = {}
    for line in program.log_lines():
        m = STEP.search(line)
        if m:
            steps[m.group(1)] = steps.get(m.group(1), 0.0) + float(m.group(2))
        if STARTUP.search(line):
            break
    return steps


def later_step_figures(program):
    """{step name: milliseconds} of the step-time lines after the start-up line (the icons'
    images and the sums of their steps), each name marked "later"."""
    steps, after = {}, False
    for line in program.log_lines():
        m = STEP.search(line)
        if m and after:
            name = m.group(1) if IMAGES_DONE in line else "later " + m.group(1)
            steps[name] = steps.get(name, 0.0) + float(m.group(2))
        if STARTUP.search(line):
            after = True
    return steps


def median(values):
    values = sorted(values)
    n = len(values)
    return (values[n // 2] + values[(n - 1) // 2]) / 2.0 if n else 0.0


def startup_only(session, counts, repeat):
    """Start-up figures of each count, started in turn; each start finds the stored poses its
    own desktop left (the key is exported after a warm-up start and imported before each)."""
    saved = {}
    for count in counts:
        program, window = start_desktop(session, count, fade=True)
        stop(session, program, window)
        saved[count] = os.path.join(session.root, "key-%d.reg" % count)
        harness._quiet(["wine", "reg", "export", KEY, saved[count], "/y"], session.env)
    totals = {count: [] for count in counts}
    steps = {count: {} for count in counts}
    for _ in range(repeat):
        for count in counts:
            harness._quiet(["wine", "reg", "delete", KEY, "/f"], session.env, check=False)
            harness._quiet(["wine", "reg", "import", saved[count]], session.env)
            program, window = start_desktop(session, count, fade=True, step_times=True)
            ms = startup_figures(program)[0]
            for name, value in step_figures(program).items():
                steps[count].setdefault(name, []).append(value)
            # The icons' images come after the first frame: wait for the last of them.
            try:
                program.wait_log([IMAGES_DONE], timeout=120)
                # The sums of the images' steps follow the line that says they are done.
                time.sleep(0.5)
                for name, value in later_step_figures(program).items():
                    steps[count].setdefault(name, []).append(value)
            except harness.HarnessError:
                print("%3d items: the icons' images did not all come within 120 s" % count)
            stop(session, program, window)
            totals[count].append(ms or 0)
            print("%3d items: start-up to first frame %s ms" % (count, ms))
            sys.stdout.flush()
    low, high = counts[0], counts[-1]
    names = list(steps[high]) + [n for n in steps[low] if n not in steps[high]]
    print("medians over %d starts (%d items / %d items, ratio):" % (repeat, low, high))
    for name in names:
        a, b = median(steps[low].get(name, [])), median(steps[high].get(name, []))
        print("  %-32s %9.1f ms %9.1f ms  %s" % (name, a, b, "%.2f" % (b / a) if a else "-"))
    a, b = median(totals[low]), median(totals[high])
    print("  %-32s %9.1f ms %9.1f ms  %s" % ("start-up to first frame", a, b,
                                             "%.2f" % (b / a) if a else "-"))


def frame_figures(program, first_line):
    """(frames, mean us, worst us) over the frame-time lines after line index first_line."""
    frames = total = worst = 0
    for line in program.log_lines()[first_line:]:
        m = FRAME_TIMES.search(line)
        if m:
            n, mean, top = (int(g) for g in m.groups())
            frames += n
            total += n * mean
            worst = max(worst, top)
    return frames, (total / frames if frames else 0.0), worst


def move_cursor(session, window, seconds):
    """Sweeps the pointer over the window for `seconds`: with the names fading in, every pass
    of the loop draws a frame."""
    left, top, right, bottom = window["rect"]
    deadline = time.monotonic() + seconds
    step = 0
    while time.monotonic() < deadline:
        x = left + 60 + (step * 37) % max(1, right - left - 120)
        y = top + 60 + (step * 23) % max(1, bottom - top - 120)
        session.xdotool("mousemove", x, y)
        step += 1


def bake_shadows(session, program, window, timeout=180):
    """Sweeps the pointer until a line of frame calls shows no shadow map drawn: the icons'
    shadows bake over their first frames at rest, and a start-up that draws nothing by itself
    leaves that to the first frames the pointer brings."""
    first = len(program.log_lines())
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        move_cursor(session, window, 1.0)
        for line in program.log_lines()[first:]:
            m = FRAME_COUNTS.search(line)
            if m and "shadow maps 0.0," in m.group(1):
                return
    print("  (the shadows did not all bake within %d s)" % timeout)


def moving_frames(session, program, window, seconds):
    """(frames, mean us, worst us, device-call figures) while the pointer sweeps for `seconds`,
    once the shadows have baked; slow frames: the pointer keeps moving until one line of frame
    times has come."""
    bake_shadows(session, program, window)
    first = len(program.log_lines())
    move_cursor(session, window, seconds)
    deadline = time.monotonic() + 90
    while not frame_figures(program, first)[0] and time.monotonic() < deadline:
        move_cursor(session, window, 1.0)
    frames, mean, worst = frame_figures(program, first)
    counts = ""
    for line in program.log_lines()[first:]:
        m = FRAME_COUNTS.search(line)
        if m:
            counts = "; per frame: " + m.group(1)
    return frames, mean, worst, counts


def flight_frames(session, count, view=1):
    """(frames, mean us, worst us) while the camera flies from the idle view to the default
    camera view `view` (1 or 3 to 7, the stored setting; the start-up stands there at once) and
    back: the idle view comes after a waiting time of 2 s without input, pointer moves bring the
    default view back."""
    write_bitmap(os.path.join(session.prefix, "drive_c", "wallpaper.bmp"))
    session.reg_add("HKCU\\Control Panel\\Desktop", "Wallpaper", "C:\\wallpaper.bmp", kind="REG_SZ")
    session.reg_add(KEY, "Activate Wallpaper", flag(1))
    session.reg_add(KEY, "Wallpaper Waiting Time", flag(2))
    session.reg_add(KEY, "DefCamTarget", flag(view))
    try:
        program, window = start_desktop(session, count, fade=False, frame_times=True)
        left, top, right, bottom = window["rect"]
        x, y = (left + right) // 2, (top + bottom) // 2

        def arrivals(at, since):
            return sum("Camera arrived at view %d" % at in line for line in program.log_lines()[since:])
        harness.wait_until(lambda: arrivals(2, 0), "the idle view after the start-up", timeout=300)
        settle(program, quiet=1.0, timeout=180)
        first = len(program.log_lines())
        # A pointer that comes back to where a pass last read it counts as at rest, so the moves
        # visit 80 places in turn before one comes again.
        step = 0
        deadline = time.monotonic() + 300
        while not arrivals(view, first) and time.monotonic() < deadline:
            step += 1
            session.xdotool("mousemove", x - 40 + step * 7 % 80, y)
            time.sleep(0.2)
        harness.wait_until(lambda: arrivals(2, first), "the idle view again", timeout=300)
        frames, mean, worst = frame_figures(program, first)
        stop(session, program, window)
        return frames, mean, worst
    finally:
        session.reg_add(KEY, "Activate Wallpaper", flag(0))
        session.reg_add(KEY, "DefCamTarget", flag(1))


def frames_only(session, options):
    """Frame times with 30 and 300 icons, alternating, `rounds` times, and their ratios."""
    means = {30: [], 300: []}
    worsts = {30: [], 300: []}
    for round_ in range(options.rounds):
        for count in (30, 300):
            program, window = start_desktop(session, count, fade=True, frame_times=True)
            settle(program, quiet=2.0, timeout=180)
            frames, mean, worst, counts = moving_frames(session, program, window,
                                                        options.move_seconds)
            stop(session, program, window)
            means[count].append(mean)
            worsts[count].append(worst)
            print("round %d, %3d icons: %d frames, mean %.0f us, worst %d us%s"
                  % (round_ + 1, count, frames, mean, worst, counts))
            sys.stdout.flush()
        print("round %d ratios 300/30: mean %.2f, worst %.2f"
              % (round_ + 1, means[300][-1] / max(means[30][-1], 1),
                 worsts[300][-1] / max(worsts[30][-1], 1)))
    if options.rounds > 0:
        print("all rounds 300/30: mean %.2f, worst %.2f"
              % (sum(means[300]) / max(sum(means[30]), 1),
                 max(worsts[300]) / max(max(worsts[30]), 1)))
    totals = {30: 0.0, 300: 0.0}
    highest_view_ratio = 0.0
    for view in options.views:
        flights = {}
        for count in (30, 300):
            flights[count] = flight_frames(session, count, view)
            totals[count] += flights[count][1]
            print("camera flying from the idle view to view %d and back, %3d icons: %d frames, "
                  "mean %.0f us, worst %d us" % ((view, count) + flights[count]))
            sys.stdout.flush()
        mean_ratio = flights[300][1] / max(flights[30][1], 1)
        highest_view_ratio = max(highest_view_ratio, mean_ratio)
        print("camera flights from view %d, 300/30: mean %.2f, worst %.2f"
              % (view, mean_ratio, flights[300][2] / max(flights[30][2], 1)))
    print("camera flights from every view, 300/30: mean of the means %.2f, highest view %.2f"
          % (totals[300] / max(totals[30], 1), highest_view_ratio))


def idle_figures(session, options):
    """Idle: the bare window, then the desktop (and the baseline build beside it) with 100 icons
    at rest, the cursor still outside the window and then over it."""
    session.xdotool("mousemove", 1500, 1100)
    bare = session.start(session.install(options.bare, "BareWindow.exe", "bare"), "")
    session.wait_window(cls="Bare Window")
    bare_cpu = idle_cpu(session, bare, "BareWindow.exe", options.idle_seconds)
    bare.kill()
    print("idle %.0f s: bare window %.2f s CPU (+ wineserver %.2f s)"
          % (options.idle_seconds, bare_cpu[0], bare_cpu[1]))
    builds = [("desktop", options.exe)]
    if options.baseline:
        builds.append(("baseline", options.baseline))
    for name, exe in builds:
        for place, cursor in (("outside", None), ("over the window", (400, 200))):
            session.xdotool("mousemove", 1500, 1100)
            program, window = start_desktop(session, 100, fade=False, frame_times=True, exe=exe)
            if cursor:
                left, top = window["rect"][:2]
                session.xdotool("mousemove", left + cursor[0], top + cursor[1])
            settle(program, quiet=2.0, timeout=120)
            resting = at_rest(program)
            first = len(program.log_lines())
            cpu = idle_cpu(session, program, "Veldana.exe", options.idle_seconds)
            lines = program.log_lines()[first:]
            stretches = sum("|-> Drawing: " in l for l in lines)
            frames = sum(int(m.group(1)) for m in map(AT_REST.search, lines) if m)
            stop(session, program, window)
            print("  %s, 100 icons, cursor still %s: %.2f s CPU (+ wineserver %.2f s); ratio "
                  "%.2f (with wineserver %.2f); at rest when measured: %s; drawing stretches "
                  "started meanwhile: %d, frames in the stretches that ended: %d"
                  % (name, place, cpu[0], cpu[1], cpu[0] / max(bare_cpu[0], 0.01),
                     sum(cpu) / max(sum(bare_cpu), 0.01), "yes" if resting else "no",
                     stretches, frames))
            sys.stdout.flush()


def item_figures(session, options):
    """Start-up and memory, and frame times while the pointer sweeps over the view."""
    results = {}
    for count in (10, 30, 100, 300):
        program, window = start_desktop(session, count, fade=True, frame_times=True)
        ms, kb = startup_figures(program)
        resident, private = linux_memory_kb(linux_pid(session, "Veldana.exe") or 0)
        settle(program, quiet=2.0, timeout=180)
        resting = at_rest(program)
        frames, mean, worst, counts = moving_frames(session, program, window,
                                                    options.move_seconds)
        stop(session, program, window)
        results[count] = (ms, kb, frames, mean, worst, private)
        print("%3d items: start-up to first frame %s ms, private %s KB (Linux side: resident "
              "%d KB, private %d KB); at rest after settling: %s; frames while the pointer "
              "moves: %d, mean %.0f us, worst %d us%s"
              % (count, ms, kb, resident, private, "yes" if resting else "no", frames, mean,
                 worst, counts))
        sys.stdout.flush()
    return results


def ratio(results, a, b, index):
    x, y = results[a][index], results[b][index]
    return "%.2f" % (x / y) if x and y else "n/a"


def main():
    parser = argparse.ArgumentParser()
    for name in ("exe", "bare", "tools", "template", "work"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--idle-seconds", type=float, default=20.0)
    parser.add_argument("--move-seconds", type=float, default=8.0)
    parser.add_argument("--only", choices=("idle", "items"),
                        help="measure only the idle figures or only the per-item-count figures")
    parser.add_argument("--baseline", help="another build of Veldana.exe whose idle figures are "
                        "measured beside, in the same run")
    parser.add_argument("--frames-only", action="store_true")
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--views", type=lambda text: [int(v) for v in text.split(",")],
                        default=[1, 3, 4, 5, 6, 7],
                        help="default camera views the frames-only flights start from")
    parser.add_argument("--startup-only", action="store_true")
    parser.add_argument("--repeat", type=int, default=5)
    options = parser.parse_args()
    session = harness.Session(options.template, options.tools, options.work, "bench",
                              options.exe)
    if options.frames_only or options.startup_only:
        try:
            if options.frames_only:
                frames_only(session, options)
            else:
                startup_only(session, (10, 300), max(1, options.repeat))
        finally:
            session.close()
        return
    results = {}
    try:
        if options.only != "items":
            idle_figures(session, options)
        if options.only != "idle":
            results = item_figures(session, options)
    finally:
        session.close()
    if len(results) == 4:
        print("ratios: frame mean 300/30 %s, worst 300/30 %s; start-up 300/10 %s; private bytes "
              "300/10 %s (Linux side %s)" % (ratio(results, 300, 30, 3), ratio(results, 300, 30, 4),
                                             ratio(results, 300, 10, 0), ratio(results, 300, 10, 1),
                                             ratio(results, 300, 10, 5)))


if __name__ == "__main__":
    main()
