#!/usr/bin/env python3
"""Checks that every language key the code asks for exists in the language files.

Scans the C++ sources below a folder (normally src/) for keys written as string literals in
`getText("Key"...)` calls and requires each of them in resources/lang/keys.txt (which
tools/check_lang.py proves to be the key set of all four language files). A key missing there
would show "==>Error<==" in the program.

Usage: check_lang_keys.py <source folder> <keys.txt>
"""
import os
import re
import sys

CALL = re.compile(r'getText\(\s*"([^"\\]+)"')


def used_keys(folder):
    found = {}
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    for key in CALL.findall(line):
                        found.setdefault(key, f"{os.path.relpath(path, folder)}:{number}")
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[2], encoding="ascii") as f:
        known = set(f.read().split())
    used = used_keys(argv[1])
    missing = sorted(k for k in used if k not in known)
    for key in missing:
        print(f"check_lang_keys: {key} ({used[key]}) is in no language file", file=sys.stderr)
    if missing:
        return 1
    print(f"check_lang_keys: {len(used)} keys used by the code, all present")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
