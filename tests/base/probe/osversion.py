"""Windows version tests of base_probe.exe with the prefix's reported version set per program
(Wine's AppDefaults), so the rest of the test run keeps the prefix's own version."""
import os
import shutil
import sys
import tempfile

from probe import Checks, require_prefix, wine

CASES = [
    # Wine version name, expected probe output
    ("vista", "version=6.0 platform=2 code=106 vista=1 xp=1"),
    ("winxp", "version=5.1 platform=2 code=104 vista=0 xp=1"),
    ("win7", "version=6.1 platform=2 code=0 vista=0 xp=1"),
    ("win2k", "version=5.0 platform=2 code=103 vista=0 xp=0"),
]


def main(program):
    require_prefix()
    checks = Checks()
    folder = tempfile.mkdtemp(prefix="osversion-")
    try:
        for version, expected in CASES:
            name = f"base_probe_{version}.exe"
            copy = os.path.join(folder, name)
            shutil.copy(program, copy)
            wine("reg", "add", f"HKCU\\Software\\Wine\\AppDefaults\\{name}", "/v", "Version",
                 "/d", version, "/f")
            checks.equal(wine(copy, "osversion").strip(), expected, version)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    checks.finish()


if __name__ == "__main__":
    main(sys.argv[1])
