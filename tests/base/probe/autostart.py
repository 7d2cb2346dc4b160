"""Autostart entry of base_probe.exe set, queried, refreshed and removed through the Registry
functions, each step cross-checked from outside with `wine reg query`."""
import sys

from probe import Checks, reg_value, require_prefix, windows_path, wine

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
NAME = "Veldana Probe"


def main(program):
    require_prefix()
    checks = Checks()
    quoted = '"' + windows_path(program) + '"'

    wine(program, "autostart", "unset", NAME)
    checks.equal(wine(program, "autostart", "refresh", NAME).strip(), "autostart=0",
                 "refresh without an entry")
    checks.equal(reg_value(RUN_KEY, NAME), None, "no entry created by the refresh")

    checks.equal(wine(program, "autostart", "set", NAME).strip(), "autostart=1", "set")
    checks.equal(reg_value(RUN_KEY, NAME), ("REG_SZ", quoted), "entry after set")

    wine("reg", "add", RUN_KEY, "/v", NAME, "/t", "REG_SZ", "/d", '"C:\\old\\place.exe"', "/f")
    checks.equal(wine(program, "autostart", "refresh", NAME).strip(), "autostart=1", "refresh")
    checks.equal(reg_value(RUN_KEY, NAME), ("REG_SZ", quoted), "entry after refresh")

    checks.equal(wine(program, "autostart", "unset", NAME).strip(), "autostart=0", "unset")
    checks.equal(reg_value(RUN_KEY, NAME), None, "entry after unset")
    checks.finish()


if __name__ == "__main__":
    main(sys.argv[1])
