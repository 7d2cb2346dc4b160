"""A bounded run of Veldana.exe on a virtual display, for scripts/run.sh without a display.

Runs inside the Wine world that scripts/wine-env.sh prepared (WINEPREFIX, HOME, DISPLAY): puts a
small sample desktop (a few files and a folder) into the desktop folder, starts the program with
the given arguments, saves a screenshot into --out every --interval seconds, and after
--seconds closes the program (WM_CLOSE to its window, then a kill if it is still there). The
trace log, when the program wrote one, is copied to --out as well. At the close every icon must
be where a user can see it (tests/e2e/icon_places.py: on the floor or on another icon, inside the
room and the window). Exits 0 when the program was still running at the end or had ended with
exit code 0, and every icon was in its place.

    python3 sample_run.py --exe Veldana.exe --out DIR [--seconds 20] [--interval 4] -- ARGS...
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import icon_places  # noqa: E402

SAMPLE_DESKTOP = {
    "Readme.txt": "Welcome to the sample desktop.\r\n",
    "Shopping list.txt": "Bread\r\nMilk\r\nApples\r\n",
    "Budget.csv": "Month;Amount\r\nJanuary;120\r\n",
    "Holiday photos/": None,
    "Holiday photos/Beach.txt": "A picture would be here.\r\n",
    "Projects/": None,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--interval", type=float, default=4)
    parser.add_argument("--tools", help="folder of WindowTool.exe (default: the build's)")
    argv = sys.argv[1:]
    args = argv[argv.index("--") + 1:] if "--" in argv else []
    options = parser.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    exe = os.path.abspath(options.exe)
    tools = options.tools or os.path.join(os.path.dirname(exe), "..", "..", "tests", "e2e")
    os.makedirs(options.out, exist_ok=True)

    work = os.environ.get("VELDANA_WINE_ROOT") or tempfile.gettempdir()
    session = harness.Session.adopt(tools, work, "sample", exe, unmanaged=True)
    try:
        session.prepare_desktop(SAMPLE_DESKTOP)
        program = session.start(session.install(), args)
        started = time.monotonic()
        shot = 0
        while True:
            elapsed = time.monotonic() - started
            if not program.running():
                break
            if elapsed >= shot * options.interval:
                shot += 1
                session.screenshot(os.path.join(options.out, "screen-%03d.png" % shot))
            if elapsed >= options.seconds:
                break
            time.sleep(0.2)
        ran = program.running() or program.process.returncode == 0
        client = None
        if program.running():
            session.screenshot(os.path.join(options.out, "screen-last.png"))
            client = close(session, program)
        if os.path.exists(program.log_path):
            shutil.copy(program.log_path, os.path.join(options.out, "Protokoll.txt"))
        print("Veldana %s (exit code %s) after %.0f s; %d screenshots"
              % ("ran" if ran else "failed", program.process.returncode,
                 time.monotonic() - started, shot))
        misplaced = icon_places.problems(session, program, client, "close") if client else []
        for problem in misplaced:
            print("icon not where a user can see it: %s" % problem)
        return 0 if ran and not misplaced else 1
    finally:
        session.close()


def close(session, program):
    """WM_CLOSE to the program's main window when the window tool is there; the session's close
    kills the program if it is still running after that. Returns the window's client size, or
    None when the program did not close by itself."""
    if not os.path.exists(session.tool("WindowTool.exe")):
        return None
    try:
        client = None
        for window in session.find_windows(cls="Veldana Window Class"):
            client = window["client"]
            session.post(window, harness.WM_CLOSE)
        program.wait_exit(timeout=10)
        return client
    except harness.HarnessError as error:
        print("closing: %s" % error)
        return None


if __name__ == "__main__":
    sys.exit(main())
