"""Start-up and end of Veldana.exe: the windowed mode with its trace, the single instance, the
window over the (stand-in) shell desktop, the missing desktop, and closing the window."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import HarnessError, WM_CLOSE, WM_COMMAND, IDOK  # noqa: E402

MAIN_CLASS = "Veldana Window Class"
WS_CHILD = 0x40000000
WS_CAPTION = 0x00C00000

STARTUP_TRACE = [
    "|Application::run()",
    "|-> Command line: ",
    "|-> windowed: ",
    "|-> Language: English",
    "|-> Instance mutex: Veldana.exe",
    "  |Application::registerWindowClasses()",
    "  |Application::createMainWindow()",
    "  |-> Window: ",
    "  |Audio::init()",
    "Init Info Tool Tip...",
    "Calc workspace first time...",
    "Draw workspace first time...",
    "|-> Main loop",
]
# The sessions have no sound device: the program says so once and runs on silently.
NO_SOUND = "|-> no sound output: the program runs silently"


def check(condition, message):
    if not condition:
        raise HarnessError(message)


def main_windows(session):
    return session.find_windows(cls=MAIN_CLASS)


def scenario_windowed_log(session):
    """"-windowed -log": the window at (10, 10) of 1280 x 1024, the start-up trace in order,
    and after WM_CLOSE the shutdown trace and exit code 0."""
    program = session.start(session.install(), "-windowed -log")
    program.wait_log(STARTUP_TRACE)
    window = session.wait_window(cls=MAIN_CLASS, text="Veldana")
    check(window["parent"] == 0 and window["owner"] == 0, "windowed without desktop: %r" % window)
    check(window["rect"] == [10, 10, 1290, 1034], "window rect %r" % window["rect"])
    check(window["style"] & WS_CAPTION and not window["style"] & WS_CHILD, "style %x" % window["style"])
    text = program.log_text()
    check("|-> windowed: 1, width: 1280, height: 1024\r\n" in text, "options line:\n" + text)
    check(text.startswith("------\r\n|Application::run()\r\n"), "log start:\n" + text)
    check(text.count(NO_SOUND) == 1, "no-sound trace:\n" + text)

    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")
    # The engine's shutdown (which releases the modules built on it) closes the log.
    text = program.log_text()
    # The workspace goes first, then the engine.
    program.wait_log(["|Application::shutdown()", "|Workspace::free()", "|CD3D::free()"])
    ending = "    |-> Device references left: 0\r\n    |done.\r\n    ------\r\n"
    check(text.endswith(ending), "log end:\n" + text)


def scenario_window_size(session):
    """"-width" and "-height" shape the windowed mode only."""
    program = session.start(session.install(), "-windowed -width 800 -height 600")
    window = session.wait_window(cls=MAIN_CLASS)
    check(window["rect"] == [10, 10, 810, 610], "window rect %r" % window["rect"])
    check(not os.path.exists(program.log_path), "a log without -log")
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code")


def scenario_second_instance(session):
    """A second start shows the "Info" box with the already-running text, creates no window and
    ends with -1; the first instance keeps running with its one window."""
    exe = session.install()
    first = session.start(exe, "-windowed -log")
    first.wait_log(["|-> Main loop"])
    window = session.wait_window(cls=MAIN_CLASS)

    second = session.start(exe, "-windowed", env={"VELDANA_NO_MESSAGEBOX": None})
    box = session.wait_window(cls="#32770", text="Info")
    texts = [child["text"] for child in session.children(box)]
    check("Veldana is already running..." in texts, "box texts %r" % texts)
    check(second.running(), "the second instance waits for the box")
    check(len(main_windows(session)) == 1, "a second main window exists")

    session.post(box, WM_COMMAND, IDOK)
    code = second.wait_exit()
    check(code in (255, -1), "second instance exit code %r" % code)
    check(first.running(), "the first instance ended")
    first.wait_log(["|-> Main loop"], timeout=1)
    check([w["hwnd"] for w in main_windows(session)] == [window["hwnd"]], "first window lost")
    session.post(window, WM_CLOSE)
    check(first.wait_exit() == 0, "first instance exit code")


def scenario_other_file_name(session):
    """The mutex is the program's file name: a copy under another name runs beside it."""
    first = session.start(session.install(), "-windowed")
    session.wait_window(cls=MAIN_CLASS)
    other = session.start(session.install(name="Veldana2.exe", folder="other"), "-windowed -log")
    other.wait_log(["|-> Instance mutex: Veldana2.exe", "|-> Main loop"])
    harness.wait_until(lambda: len(main_windows(session)) == 2, "two main windows")
    for window in main_windows(session):
        session.post(window, WM_CLOSE)
    check(first.wait_exit() == 0 and other.wait_exit() == 0, "exit codes")


def scenario_desktop_child(session):
    """With the shell's desktop windows present the window is a child of the list view and
    covers its client area; it ends with exit code 0 when closed."""
    desktop = session.start(session.tool("FakeDesktop.exe"))
    list_view = session.wait_window(cls="SysListView32")
    program = session.start(session.install(), "-log")
    program.wait_log(STARTUP_TRACE)
    window = session.wait_window(cls=MAIN_CLASS)
    check(window["parent"] == list_view["hwnd"], "parent %r, list view %r" % (window, list_view))
    check(window["style"] & WS_CHILD, "style %x" % window["style"])
    check(window["rect"] == list_view["rect"] and window["client"] == list_view["client"],
          "window %r over list view %r" % (window, list_view))
    session.post(window, WM_CLOSE)
    check(program.wait_exit() == 0, "exit code after WM_CLOSE")
    check(desktop.running(), "the desktop ended with the program")


def scenario_no_desktop(session):
    """Without the shell's desktop windows the desktop mode cannot create its window: the
    failure is traced and reported, and the program ends with -1."""
    program = session.start(session.install(), "-log")
    code = program.wait_exit()
    check(code in (255, -1), "exit code %r" % code)
    text = program.log_text()
    for line in ["Error: CreateWindow fail.\r\n", "rect.left: 0 , rect.top: 0\r\n",
                 "rect.right: 0 , rect.bottom: 0\r\n", "hWndSysListView: 0x00000000\r\n",
                 "Message box not shown: \"Error\": Window could not be created"]:
        check(line in text, "log lacks %r:\n%s" % (line, text))
    check(not main_windows(session), "a main window exists")


def scenario_close_by_keyboard(session):
    """Alt+F4 on the focused window closes it like the user would: exit code 0."""
    program = session.start(session.install(), "-windowed -log")
    program.wait_log(["|-> Main loop"])
    session.wait_window(cls=MAIN_CLASS)
    x_window = harness.wait_until(lambda: session.xdotool("search", "--name", "^Veldana$").split(),
                                  "the X window of the program")[0]
    session.xdotool("windowfocus", "--sync", x_window)
    session.xdotool("key", "--clearmodifiers", "alt+F4")
    check(program.wait_exit() == 0, "exit code after Alt+F4")


def scenario_language_choice(session):
    """The first run takes the language from the Windows user interface language (English for
    Wine's 0x0409) and stores it; a later run takes the stored one, which also speaks in the
    already-running box."""
    key = "HKCU\\Software\\Veldana"
    exe = session.install()
    program = session.start(exe, "-windowed -log")
    program.wait_log(["|-> UI language: 0x0409", "|-> Language: English", "|-> Main loop"])
    check(session.reg_query(key, "Language") == "01000000", "stored language")
    session.post(session.wait_window(cls=MAIN_CLASS), WM_CLOSE)
    check(program.wait_exit() == 0, "exit code")

    session.reg_add(key, "Language", "00000000")
    program = session.start(exe, "-windowed -log")
    program.wait_log(["|-> Language: Deutsch", "|-> Main loop"])
    check("UI language" not in program.log_text(), "a later run asked for the UI language")
    second = session.start(exe, "", env={"VELDANA_NO_MESSAGEBOX": None})
    box = session.wait_window(cls="#32770", text="Info")
    texts = [child["text"] for child in session.children(box)]
    check("Veldana l\u00e4uft bereits..." in texts, "box texts %r" % texts)
    session.post(box, WM_COMMAND, IDOK)
    check(second.wait_exit() in (255, -1), "second instance exit code")
    check(session.reg_query(key, "Language") == "00000000", "stored language changed")
    session.post(session.wait_window(cls=MAIN_CLASS), WM_CLOSE)
    check(program.wait_exit() == 0, "exit code")


SCENARIOS = {
    "windowed_log": scenario_windowed_log,
    "window_size": scenario_window_size,
    "second_instance": scenario_second_instance,
    "other_file_name": scenario_other_file_name,
    "desktop_child": scenario_desktop_child,
    "no_desktop": scenario_no_desktop,
    "close_by_keyboard": scenario_close_by_keyboard,
    "language_choice": scenario_language_choice,
}

if __name__ == "__main__":
    harness.main(SCENARIOS)
