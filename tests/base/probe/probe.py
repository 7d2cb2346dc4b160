"""Shared helpers of the base library's script tests: running Windows programs and Wine's own
tools inside the test run's prefix (WINEPREFIX set by scripts/wine-env.sh)."""
import os
import subprocess
import sys


def require_prefix():
    if not os.environ.get("WINEPREFIX"):
        sys.exit("WINEPREFIX is not set: run under scripts/wine-env.sh (ctest --preset win32)")


def wine(*args, check=True):
    result = subprocess.run(["wine", *args], stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, errors="replace", timeout=60)
    if check and result.returncode != 0:
        raise AssertionError(f"wine {' '.join(args)} exited {result.returncode}: "
                             f"{result.stdout}{result.stderr}")
    return result.stdout.replace("\r", "")


def windows_path(path):
    result = subprocess.run(["winepath", "-w", path], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=60)
    return result.stdout.strip()


def reg_value(key, name):
    """The (type, data) of a value as `wine reg query` shows it, or None when it is missing."""
    result = subprocess.run(["wine", "reg", "query", key, "/v", name], stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, errors="replace", timeout=60)
    if result.returncode != 0:
        return None
    for line in result.stdout.replace("\r", "").splitlines():
        parts = line.strip().split("    ")
        if len(parts) == 3 and parts[0] == name:
            return parts[1], parts[2]
    return None


class Checks:
    def __init__(self):
        self.failures = []

    def equal(self, actual, expected, what):
        if actual != expected:
            self.failures.append(f"{what}: got {actual!r}, expected {expected!r}")

    def finish(self):
        for failure in self.failures:
            print("FAILED:", failure)
        sys.exit(1 if self.failures else 0)
