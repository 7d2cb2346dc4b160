"""The program key's first run on a key that does not exist yet, cross-checked from outside:
the first open fails and creating the key counts as the first run; a 4-byte value goes in as
REG_BINARY in little-endian order and reads back; the next run is not a first run."""
import os
import sys

from probe import Checks, reg_value, require_prefix, wine

# A key of this test alone, so that programs running beside it in the prefix are not touched.
KEY = f"Veldana Probe {os.getpid()}"
FULL_KEY = f"HKCU\\Software\\{KEY}"


def main(program):
    require_prefix()
    checks = Checks()
    wine("reg", "delete", FULL_KEY, "/f", check=False)
    try:
        checks.equal(reg_value(FULL_KEY, "Probe"), None, "no key before the first run")
        checks.equal(wine(program, "firstrun", KEY).strip(),
                     "key=1 first=1 read=4 value=12345678", "first run")
        checks.equal(reg_value(FULL_KEY, "Probe"), ("REG_BINARY", "78563412"), "stored bytes")
        checks.equal(wine(program, "firstrun", KEY).strip(),
                     "key=1 first=0 read=4 value=12345678", "second run")
        # A value of another size keeps the reader's default.
        wine("reg", "add", FULL_KEY, "/v", "Probe", "/t", "REG_BINARY", "/d", "0102030405060708",
             "/f")
        checks.equal(wine(program, "firstrun", KEY).strip(),
                     "key=1 first=0 read=0 value=00000000", "eight stored bytes")
    finally:
        wine("reg", "delete", FULL_KEY, "/f", check=False)
    checks.finish()


if __name__ == "__main__":
    main(sys.argv[1])
