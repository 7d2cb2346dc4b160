"""Every icon where a user can see it: the run command's sample desktop at its first start (the
icons scattered under the ceiling, as scripts/run.sh shows them) comes to rest with every icon on
the floor or on another icon, inside the room and inside the window; and after a restart, with
the stored places, it still does."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import icon_places  # noqa: E402
from sample_run import SAMPLE_DESKTOP  # noqa: E402
from test_mainloop import MAIN_CLASS, settle  # noqa: E402
from test_desktop import close  # noqa: E402


def start(session):
    # As scripts/run.sh starts it: the window's default size, the tips balloon as on a first start.
    program = session.start(os.path.join(session.root, "program", "Veldana.exe"), "-windowed -log")
    program.wait_log(["|-> Main loop"])
    return program, session.wait_window(cls=MAIN_CLASS, text="Veldana")


def scenario_sample_desktop(session):
    session.prepare_desktop(SAMPLE_DESKTOP)
    session.install()
    program, window = start(session)
    program.wait_log(["|-> Icon rests: "])
    settle(program, quiet=2.0, timeout=120)
    icon_places.check(session, program, window["client"], "rests", "after the first start")
    close(session, program, window)
    icon_places.check(session, program, window["client"], "close", "at the close")

    program, window = start(session)
    settle(program, quiet=2.0, timeout=120)
    close(session, program, window)
    icon_places.check(session, program, window["client"], "close", "after a restart")


if __name__ == "__main__":
    harness.main({"sample_desktop": scenario_sample_desktop})
