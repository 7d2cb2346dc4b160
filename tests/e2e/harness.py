"""Whole-program tests of Veldana.exe under Wine (Python 3 standard library only).

A scenario gets a `Session`: a fresh 32-bit Wine prefix (copied in a fraction of a second from a
template that is booted once per build tree), its own HOME, its own virtual X display and its
own wineserver. Inside it the scenario

- fills the desktop folder (`prepare_desktop`; Windows sees HOME/Desktop as
  `windows_desktop_path()`, C:\\users\\<user>\\Desktop),
- copies the program into a folder of its own (`install`), so that "Protokoll.txt" and the
  single-instance mutex (named after the file name) belong to this scenario,
- starts programs (`start`) and waits for trace lines (`Program.wait_log`) or their exit,
- finds windows by Win32 class and title (`windows`, `wait_window`; through the test tool
  WindowTool.exe, since X sees neither classes nor child windows) and posts messages to them,
- drives the pointer and keys (`xdotool`), reads the pointer's shape on the display
  (`pointer_shape`, through X's XFixes extension), takes screenshots (`screenshot`), reads and sets
  registry values (`reg_query`, `reg_add`), and looks into the desktop folder and the XDG
  trash (`desktop_names`, `trash_names`).

No window manager runs: Wine draws the window frames itself (see `unmanage_windows`).
Every wait is bounded (`TIMEOUT`, or the caller's timeout) and fails with a `HarnessError` that
says what was awaited. `Session.close` ends only what the session started: its programs, its
wineserver (and with it every Windows process of its prefix) and its X server. Message boxes are
off by default (VELDANA_NO_MESSAGEBOX=1, they are traced instead); pass
env={"VELDANA_NO_MESSAGEBOX": None} to `start` to see a real box.

A test file lists its scenarios and calls `main`:

    def scenario_windowed(session):
        program = session.start(session.install(), "-windowed -log")
        program.wait_log(["|Application::run()", "|-> Main loop"])

    if __name__ == "__main__":
        harness.main({"windowed": scenario_windowed})

and runs as `python3 test_x.py --exe Veldana.exe --tools DIR --template DIR --work DIR NAME`;
tests/e2e/CMakeLists.txt makes each scenario a ctest entry e2e.NAME (`veldana_e2e`).
"""

import argparse
import ctypes
import ctypes.util
import fcntl
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIPPED = 77             # exit code when every scenario run was skipped (ctest SKIP_RETURN_CODE)
TIMEOUT = 60.0           # default bound of every wait, seconds
POLL = 0.1
TEMPLATE_FORMAT = "3"    # bump when the template's making changes
SCREEN = "1600x1200x24"

WM_CLOSE = 0x0010
WM_COMMAND = 0x0111
IDOK = 1


class HarnessSkip(Exception):
    """Raised by a scenario that cannot run on this build; the test then counts as skipped."""


class HarnessError(AssertionError):
    pass


def wait_until(predicate, what, timeout=TIMEOUT):
    """Polls predicate until it returns a true value, which is returned; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise HarnessError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(POLL)


def _quiet(args, env, timeout=60, check=True):
    """Runs a helper command without terminal input; returns the CompletedProcess with stdout and
    stderr as bytes. The output goes through temporary files, not pipes: Wine's services and
    wineserver -p live on after the command and would keep a pipe, and its reader, waiting."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        code = subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                              timeout=timeout).returncode
        out.seek(0)
        err.seek(0)
        result = subprocess.CompletedProcess(args, code, out.read(), err.read())
    if check and code != 0:
        raise HarnessError("%s failed (%d): %s" % (" ".join(args), code,
                                                   result.stderr.decode(errors="replace")[-2000:]))
    return result


# In a 32-bit Wine process glibc gives Direct3D's worker thread a heap of its own and maps and
# unmaps about twenty 1 MB blocks of it at every frame; 2 MB of headroom kept at the top of a heap
# stops that churn (scripts/wine-env.sh sets the same).
MALLOC_TUNABLES = "glibc.malloc.top_pad=2097152"


def _wine_env(prefix, home, display):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": prefix, "WINEARCH": "win32", "HOME": home, "DISPLAY": display,
        "WINEDEBUG": os.environ.get("VELDANA_E2E_WINEDEBUG", "-all"),
        "WINEDLLOVERRIDES": "mscoree,mshtml=", "VELDANA_NO_MESSAGEBOX": "1",
    })
    tunables = [t for t in env.get("GLIBC_TUNABLES", "").split(":") if t]
    if MALLOC_TUNABLES not in tunables:
        env["GLIBC_TUNABLES"] = ":".join(tunables + [MALLOC_TUNABLES])
    return env


def _start_xvfb(log_path):
    """Starts Xvfb on a display number it picks itself; returns (process, ":N")."""
    read_end, write_end = os.pipe()
    log = open(log_path, "wb")
    process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                "-nolisten", "tcp"], pass_fds=(write_end,),
                               stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    os.close(write_end)
    log.close()
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        number = pipe.readline().strip()
    if not number:
        process.kill()
        raise HarnessError("Xvfb did not start (see %s)" % log_path)
    return process, ":" + number.decode()


class _CursorImage(ctypes.Structure):
    """XFixesCursorImage of <X11/extensions/Xfixes.h>."""
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


_x_libraries = []


def _x11_and_xfixes():
    """libX11 and libXfixes with the prototypes the pointer's shape needs, loaded once (finding
    a library runs ldconfig). Skips the scenario where they are missing."""
    if not _x_libraries:
        x11_path, xfixes_path = ctypes.util.find_library("X11"), ctypes.util.find_library("Xfixes")
        if not x11_path or not xfixes_path:
            raise HarnessSkip("libX11 or libXfixes is missing: the pointer's shape cannot be read")
        x11, xfixes = ctypes.CDLL(x11_path), ctypes.CDLL(xfixes_path)
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x11.XFree.argtypes = [ctypes.c_void_p]
        xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
        xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        _x_libraries.extend((x11, xfixes))
    return _x_libraries


def _pointer_shape(display):
    """The pointer X shows on display: (width, height, hot spot, the set of its opaque pixels).
    Wine hands the Windows cursor of the window under the pointer to X, so this is what the
    user sees."""
    x11, xfixes = _x11_and_xfixes()
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise HarnessError("cannot open the X display %s" % display)
    try:
        found = xfixes.XFixesGetCursorImage(connection)
        if not found:
            raise HarnessError("no pointer image on %s" % display)
        image = found.contents
        opaque = frozenset((i % image.width, i // image.width) for i in range(image.width * image.height)
                           if image.pixels[i] >> 24 & 0xFF)
        shape = (image.width, image.height, (image.xhot, image.yhot), opaque)
        x11.XFree(found)
        return shape
    finally:
        x11.XCloseDisplay(connection)


def _wine_version():
    return _quiet(["wine", "--version"], dict(os.environ)).stdout.decode().strip()


def ensure_template(template_dir):
    """A booted, shut-down prefix at template_dir/prefix, made once and reused while Wine and
    TEMPLATE_FORMAT stay the same. Safe against parallel callers (file lock)."""
    template_dir = os.path.abspath(template_dir)
    os.makedirs(template_dir, exist_ok=True)
    stamp = os.path.join(template_dir, "stamp")
    wanted = "%s %s\n" % (TEMPLATE_FORMAT, _wine_version())
    with open(os.path.join(template_dir, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(stamp) and open(stamp).read() == wanted:
            return os.path.join(template_dir, "prefix")
        for name in ("prefix", "home", "stamp"):
            path = os.path.join(template_dir, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            elif os.path.lexists(path):
                os.remove(path)
        prefix = os.path.join(template_dir, "prefix")
        home = os.path.join(template_dir, "home")
        os.makedirs(home)
        xvfb, display = _start_xvfb(os.path.join(template_dir, "xvfb.log"))
        try:
            env = _wine_env(prefix, home, display)
            _quiet(["wineboot", "-i"], env, timeout=180)
            unmanage_windows(env)
            # Without a crash dialog a crashing program ends at once, with winedbg's backtrace
            # in its output, instead of waiting for a click on the virtual display.
            _quiet(["wine", "reg", "add", "HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog",
                    "/t", "REG_DWORD", "/d", "0", "/f"], env)
            _quiet(["wineserver", "-k"], env, check=False)
            _quiet(["wineserver", "-w"], env, timeout=60, check=False)
        finally:
            xvfb.kill()
            xvfb.wait()
        with open(stamp, "w") as out:
            out.write(wanted)
        return prefix


def unmanage_windows(env):
    """For virtual displays without a window manager: Wine draws the window frames itself and
    no longer waits two seconds for a manager's answer whenever a window is hidden."""
    _quiet(["wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N",
            "/f"], env)


def _copy_prefix(template, target):
    """Copies the template prefix; the large, never-written system folders are hard-linked."""
    linked = {os.path.join(template, "drive_c", "windows", name) for name in ("system32", "winsxs")}

    def copy(src, dst, *, follow_symlinks=True):
        if any(src.startswith(folder + os.sep) for folder in linked):
            os.link(src, dst)
        else:
            shutil.copy2(src, dst, follow_symlinks=follow_symlinks)

    shutil.copytree(template, target, symlinks=True, copy_function=copy)


class Program:
    """A Windows program started by a Session."""

    def __init__(self, session, exe, args, process, stdout_path):
        self.session = session
        self.exe = exe
        self.args = args
        self.process = process
        self.stdout_path = stdout_path
        self.folder = os.path.dirname(exe)
        self.log_path = os.path.join(self.folder, "Protokoll.txt")

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=TIMEOUT):
        """The exit code as Wine reports it (0..255; -1 becomes 255)."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError("%s did not exit within %.0f s" % (self.exe, timeout))

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()

    def log_text(self):
        """Protokoll.txt as text (empty while it does not exist); line ends as written. The log
        holds names in UTF-8."""
        try:
            with open(self.log_path, "rb") as log:
                return log.read().decode("utf-8", errors="replace")
        except FileNotFoundError:
            return ""

    def output_text(self):
        """What Wine wrote for the program (its standard output and error, a crash's backtrace)."""
        try:
            with open(self.stdout_path, "rb") as out:
                return out.read().decode("latin-1")
        except FileNotFoundError:
            return ""

    def log_lines(self):
        return [line.rstrip("\r") for line in self.log_text().split("\n")]

    def wait_log(self, expected, timeout=TIMEOUT):
        """Waits until the trace log holds lines containing each expected text, in this order
        (each match after the previous one). Fails early when the program exits first."""
        def found():
            lines = self.log_lines()
            position = 0
            for text in expected:
                while position < len(lines) and text not in lines[position]:
                    position += 1
                if position == len(lines):
                    return None
                position += 1
            return True
        deadline = time.monotonic() + timeout
        while not found():
            if not self.running() and not found():
                raise HarnessError("%s exited (%s) before its log held %r; log:\n%s"
                                   % (self.exe, self.process.returncode, expected, self.log_text()))
            if time.monotonic() > deadline:
                raise HarnessError("log of %s lacks %r after %.0f s; log:\n%s"
                                   % (self.exe, expected, timeout, self.log_text()))
            time.sleep(POLL)


class Session:
    """One Wine world for one scenario; see the module's description."""

    def __init__(self, template_dir, tools_dir, work_dir, name="session", exe=None):
        """A fresh world: prefix copied from the template in template_dir, session folder
        under work_dir, test programs in tools_dir."""
        self._setup(tools_dir, work_dir, name, exe, owned=True)
        template = ensure_template(template_dir)
        try:
            self.home = os.path.join(self.root, "home")
            self.prefix = os.path.join(self.root, "prefix")
            self.desktop_dir = os.path.join(self.home, "Desktop")
            os.makedirs(self.desktop_dir)
            _copy_prefix(template, self.prefix)
            self._relink_user_folders(os.path.join(os.path.dirname(template), "home"))
            self.xvfb, self.display = _start_xvfb(os.path.join(self.root, "xvfb.log"))
            self.env = _wine_env(self.prefix, self.home, self.display)
            _quiet(["wineserver", "-p"], self.env)
            _quiet(["wine", "cmd", "/c", "exit"], self.env, check=False)
        except BaseException:
            self.close()
            raise

    @classmethod
    def adopt(cls, tools_dir, work_dir, name="session", exe=None, unmanaged=False):
        """The Wine world of the environment (WINEPREFIX, HOME, DISPLAY, as scripts/wine-env.sh
        makes it). Its prefix, wineserver and display are left running at close; only the
        programs started here are ended. The desktop folder becomes HOME/Desktop. unmanaged:
        the display has no window manager (see unmanage_windows)."""
        session = cls.__new__(cls)
        session._setup(tools_dir, work_dir, name, exe, owned=False)
        session.home = os.environ["HOME"]
        session.prefix = os.environ["WINEPREFIX"]
        session.display = os.environ["DISPLAY"]
        session.desktop_dir = os.path.join(session.home, "Desktop")
        os.makedirs(session.desktop_dir, exist_ok=True)
        session._relink_user_folders(session.home)
        session.env = _wine_env(session.prefix, session.home, session.display)
        if unmanaged:
            unmanage_windows(session.env)
        return session

    def _setup(self, tools_dir, work_dir, name, exe, owned):
        self.owned = owned
        self.exe = exe and os.path.abspath(exe)
        self.tools_dir = os.path.abspath(tools_dir)
        work_dir = os.path.abspath(work_dir)
        os.makedirs(work_dir, exist_ok=True)
        self.root = tempfile.mkdtemp(prefix=name + ".", dir=work_dir)
        self.programs = []
        self.xvfb = None
        self.env = None

    def _relink_user_folders(self, old_home):
        """Wine links the user folders (Desktop, Documents, ...) to the HOME it was booted with;
        point them to this session's: the desktop to HOME/Desktop, the others to HOME."""
        old_home = os.path.normpath(old_home)
        users = os.path.join(self.prefix, "drive_c", "users")
        for user in os.listdir(users):
            folder = os.path.join(users, user)
            if not os.path.isdir(folder) or os.path.islink(folder):
                continue
            for name in os.listdir(folder):
                path = os.path.join(folder, name)
                if os.path.islink(path) and os.path.normpath(os.readlink(path)) == old_home:
                    os.remove(path)
                    os.symlink(self.desktop_dir if name == "Desktop" else self.home, path)

    # Programs -----------------------------------------------------------------------------

    def install(self, exe=None, name="Veldana.exe", folder="program"):
        """Copies a program into a folder of this session; returns the copy's path."""
        target_dir = os.path.join(self.root, folder)
        os.makedirs(target_dir, exist_ok=True)
        target = os.path.join(target_dir, name)
        shutil.copy2(exe or self.exe, target)
        return target

    def tool(self, name):
        return os.path.join(self.tools_dir, name)

    def start(self, exe, args="", env=None):
        """Starts a Windows program; args is the command line after the program path (a text
        split at blanks, or a list). env adds variables to the session's (None removes one)."""
        run_env = dict(self.env)
        for key, value in (env or {}).items():
            if value is None:
                run_env.pop(key, None)
            else:
                run_env[key] = value
        # A log left by an earlier run in the same folder must not satisfy the next wait; the
        # log of a program still running there stays.
        folder = os.path.dirname(exe)
        stale_log = os.path.join(folder, "Protokoll.txt")
        if os.path.exists(stale_log) and not any(
                p.running() and p.folder == folder for p in self.programs):
            os.remove(stale_log)
        stdout_path = os.path.join(self.root, "%s.%d.out" % (os.path.basename(exe),
                                                               len(self.programs)))
        with open(stdout_path, "wb") as out:
            process = subprocess.Popen(["wine", exe] + (args.split() if isinstance(args, str) else list(args)), env=run_env,
                                       stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                       cwd=os.path.dirname(exe))
        program = Program(self, exe, args, process, stdout_path)
        self.programs.append(program)
        return program

    # Windows ------------------------------------------------------------------------------

    def windows(self):
        """Every window of the prefix: dicts with hwnd, parent (0 for top-level), owner, pid
        (Windows process id), class, text, style, exstyle, visible, rect [l, t, r, b] in
        screen pixels and client [width, height]."""
        result = _quiet(["wine", self.tool("WindowTool.exe"), "list"], self.env, timeout=TIMEOUT)
        return [json.loads(line) for line in result.stdout.decode("latin-1").splitlines()
                if line.startswith("{")]

    def find_windows(self, cls=None, text=None, parent=None):
        return [w for w in self.windows()
                if (cls is None or w["class"] == cls) and (text is None or w["text"] == text)
                and (parent is None or w["parent"] == parent)]

    def wait_window(self, cls=None, text=None, parent=None, timeout=TIMEOUT):
        """The first window of that class and title, once one exists."""
        found = wait_until(lambda: self.find_windows(cls, text, parent),
                           "a window of class %r, title %r" % (cls, text), timeout)
        return found[0]

    def children(self, window):
        return [w for w in self.windows() if w["parent"] == window["hwnd"]]

    def post(self, window, message, wparam=0, lparam=0):
        """PostMessageA to a window (a dict from windows() or a handle)."""
        hwnd = window["hwnd"] if isinstance(window, dict) else window
        result = _quiet(["wine", self.tool("WindowTool.exe"), "post", str(hwnd), str(message),
                         str(wparam), str(lparam)], self.env, timeout=TIMEOUT, check=False)
        if result.returncode != 0:
            raise HarnessError("PostMessage(%s, 0x%x) failed" % (hwnd, message))

    def resize(self, window, width, height):
        """SetWindowPos to an outer size of width x height (a dict from windows() or a handle)."""
        hwnd = window["hwnd"] if isinstance(window, dict) else window
        result = _quiet(["wine", self.tool("WindowTool.exe"), "size", str(hwnd), str(width),
                         str(height)], self.env, timeout=TIMEOUT, check=False)
        if result.returncode != 0:
            raise HarnessError("SetWindowPos(%s, %d x %d) failed" % (hwnd, width, height))

    # X display, registry, files -----------------------------------------------------------

    def xdotool(self, *args):
        """Runs xdotool on the session's display; returns its output."""
        return _quiet(["xdotool"] + [str(a) for a in args], self.env,
                      timeout=TIMEOUT).stdout.decode()

    def pointer_shape(self):
        """The pointer's shape as the display shows it now: (width, height, (hot x, hot y),
        frozenset of the opaque pixels' (x, y))."""
        return _pointer_shape(self.display)

    def screenshot(self, path):
        _quiet(["import", "-window", "root", path], self.env, timeout=TIMEOUT)
        return path

    def reg_query(self, key, value=None):
        """The data of a registry value as `wine reg query` prints it, or None when missing."""
        args = ["wine", "reg", "query", key] + (["/v", value] if value else [])
        result = _quiet(args, self.env, timeout=TIMEOUT, check=False)
        if result.returncode != 0:
            return None
        if value is None:
            return result.stdout.decode("latin-1")
        # "    NAME    REG_TYPE    DATA"; the name may hold spaces ("Icon Count").
        for line in result.stdout.decode("latin-1").splitlines():
            m = re.match(r"\s*(.*?)\s+REG_\w+(?:\s+(.*))?$", line)
            if m and m.group(1) == value:
                return (m.group(2) or "").strip()
        return None

    def reg_add(self, key, value, data, kind="REG_BINARY"):
        """Sets a registry value; data as `wine reg add /d` takes it (hex digits for binary)."""
        _quiet(["wine", "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f"], self.env,
               timeout=TIMEOUT)

    def prepare_desktop(self, entries):
        """Empties the desktop folder and fills it: a name ending in "/" is a folder, anything
        else a file with the given text or bytes."""
        shutil.rmtree(self.desktop_dir)
        os.makedirs(self.desktop_dir)
        for name, content in entries.items():
            path = os.path.join(self.desktop_dir, name.rstrip("/"))
            if name.endswith("/"):
                os.makedirs(path, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(content.encode() if isinstance(content, str) else content)

    def windows_desktop_path(self):
        """The desktop folder as Windows programs see it: C:\\users\\<user>\\Desktop."""
        users = os.path.join(self.prefix, "drive_c", "users")
        user = [name for name in os.listdir(users) if name != "Public"][0]
        return "C:\\users\\%s\\Desktop" % user

    def common_desktop_dir(self):
        """The prefix's common desktop folder: its entries show as icons next to the user's."""
        return os.path.join(self.prefix, "drive_c", "users", "Public", "Desktop")

    def trash_dir(self):
        """The files of the XDG trash of the session's HOME, where the Recycle Bin keeps them."""
        return os.path.join(self.home, ".local", "share", "Trash", "files")

    def desktop_names(self):
        return sorted(os.listdir(self.desktop_dir))

    def trash_names(self):
        """Names of the files in the XDG trash of the session's HOME."""
        files = self.trash_dir()
        return sorted(os.listdir(files)) if os.path.isdir(files) else []

    # End ----------------------------------------------------------------------------------

    def close(self, keep=False):
        """Ends what this session started and removes its folder (kept when keep is true)."""
        for program in self.programs:
            program.kill()
        if self.env and self.owned:
            _quiet(["wineserver", "-k"], self.env, check=False)
        if self.xvfb:
            self.xvfb.send_signal(signal.SIGTERM)
            try:
                self.xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
            self.xvfb = None
        if not keep:
            shutil.rmtree(self.root, ignore_errors=True)


def main(scenarios):
    """Command line of a test file: runs the named scenarios (all without names), each in its
    own Session. Exits 1 when one fails; its session folder is then kept and printed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, help="Veldana.exe as built")
    parser.add_argument("--tools", required=True, help="folder of WindowTool.exe, FakeDesktop.exe")
    parser.add_argument("--template", required=True, help="folder of the template prefix")
    parser.add_argument("--work", required=True, help="folder for the sessions")
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    for name in ("exe", "tools", "template", "work"):
        setattr(options, name, os.path.abspath(getattr(options, name)))
    failed = skipped = 0
    names = options.names or list(scenarios)
    for name in names:
        started = time.monotonic()
        session = Session(options.template, options.tools, options.work, name, options.exe)
        try:
            scenarios[name](session)
        except HarnessSkip as reason:
            skipped += 1
            session.close()
            print("skipped %s: %s" % (name, reason))
            continue
        except Exception:
            failed += 1
            traceback.print_exc()
            session.close(keep=True)
            print("FAILED %s (%.1f s); session kept in %s"
                  % (name, time.monotonic() - started, session.root))
            continue
        session.close()
        print("passed %s (%.1f s)" % (name, time.monotonic() - started))
    sys.exit(1 if failed else SKIPPED if skipped == len(names) else 0)
