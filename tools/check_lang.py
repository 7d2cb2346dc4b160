#!/usr/bin/env python3
"""Checks the language files of Veldana.exe in a folder (normally resources/lang).

Reads every file the way the program's parser does (byte by byte: key up to the first blank,
tab or "=", then the text to the CR, "\\n" as a line break) and requires:
- each file decodes in its code page and consists only of CR LF ended lines of that form;
- no file holds a key twice, and all files hold the same keys in the same order;
- the printf placeholders of a key are the same, in the same order, in every language, and
  no stray "%" could upset the formatting;
- texts fit the program's 260-byte text fields, keys the parser's 127 characters;
- the language names in the language list ("MyLanguage") are distinct and none is a prefix
  of another (the drop-down list selects by case-insensitive prefix);
- the tip count ("InfoToolTipCount") names tips whose title and body keys all exist;
- keys.txt is the sorted key list, and the files are what tools/make_lang.py makes of
  tools/lang/texts.tsv (when that source is present).
Exits non-zero and names every problem found.

Usage: check_lang.py <folder>
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean when run from the tests
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_lang  # noqa: E402

SEPARATORS = b" \t="
MAX_KEY = 127
MAX_TEXT = 259  # the widgets and dialogs copy at most 259 characters
PLACEHOLDER = re.compile(r"%(?:%|[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|I64|z|j|t)?[diouxXeEfgGaAcsSpn])")


def parse(data):
    """The relations the program's parser reads from the bytes, as (key bytes, text bytes)."""
    relations = []
    state, key, text = "key", bytearray(), bytearray()
    i, size = 0, len(data)

    def finish():
        relations.append((bytes(key), bytes(text)))
        key.clear()
        text.clear()

    while i < size:
        b = data[i]
        i += 1
        if state == "key":
            if b in SEPARATORS:
                state = "gap"
            elif len(key) < MAX_KEY:
                key.append(b)
            continue
        if state == "gap":
            if b in SEPARATORS:
                continue
            state = "text"
        if b == 0x0D:
            i += 1  # the line feed
            finish()
            state = "key"
            continue
        if b == ord("n") and text and text[-1] == ord("\\"):
            text[-1] = 0x0A
        elif len(text) < 2047:
            text.append(b)
        if i >= size:
            finish()
            state = "key"
    return relations


def check_layout(name, data, codepage, problems):
    """Line structure and code page; returns the decoded lines (without CR LF)."""
    try:
        decoded = data.decode(codepage)
    except UnicodeDecodeError as e:
        problems.append(f"{name}: not valid {codepage} at byte {e.start}")
        return []
    if not decoded.endswith("\r\n"):
        problems.append(f"{name}: the last line does not end with CR LF")
    lines = decoded.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        where = f"{name}:{number}"
        if "\r" in line or "\n" in line:
            problems.append(f"{where}: a CR or LF that is not part of a CR LF line end")
        if line == "":
            problems.append(f"{where}: empty line")
            continue
        m = re.fullmatch(r"([^ \t=]+)[ \t=]+([^ \t=].*)?", line, re.S)
        if not m:
            problems.append(f"{where}: not 'key, separators, text': {line!r}")
            continue
        key, text = m.group(1), m.group(2) or ""
        if len(key) > MAX_KEY:
            problems.append(f"{where}: key longer than {MAX_KEY} characters")
        if text != text.rstrip(" \t"):
            problems.append(f"{where}: text ends in blanks")
        if len(text.replace("\\n", "\n")) > MAX_TEXT:
            problems.append(f"{where}: text longer than {MAX_TEXT} characters")
    return lines


def placeholders(text, where, problems):
    if "%" in PLACEHOLDER.sub("", text):
        problems.append(f"{where}: a '%' that is no placeholder: {text!r}")
    return [p for p in PLACEHOLDER.findall(text) if p != "%%"]


def check_folder(folder):
    problems = []
    packages = {}  # package name -> [(key, text)] as the program reads them
    for package, name, codepage in make_lang.PACKAGES:
        path = os.path.join(folder, name)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            problems.append(f"{name}: cannot be read ({e.strerror})")
            continue
        if not check_layout(name, data, codepage, problems):
            continue
        relations = []
        seen = set()
        for key, text in parse(data):
            key = key.decode(codepage, "replace")
            text = text.decode(codepage, "replace")
            if key in seen:
                problems.append(f"{name}: key {key} appears twice")
            seen.add(key)
            relations.append((key, text))
        packages[package] = relations

    if not packages:
        return problems
    reference_name, reference = next(iter(packages.items()))
    reference_keys = [k for k, _ in reference]
    for package, relations in packages.items():
        keys = [k for k, _ in relations]
        if keys != reference_keys:
            only_here = sorted(set(keys) - set(reference_keys))
            only_there = sorted(set(reference_keys) - set(keys))
            detail = f"only here {only_here}, missing {only_there}" if only_here or only_there else "order differs"
            problems.append(f"{package}: keys differ from {reference_name}: {detail}")

    texts = {p: dict(r) for p, r in packages.items()}
    for key in reference_keys:
        forms = {}
        for package in packages:
            if key in texts[package]:
                forms[package] = placeholders(texts[package][key], f"{package}: {key}", problems)
        if len({tuple(f) for f in forms.values()}) > 1:
            problems.append(f"{key}: placeholders differ: {forms}")

    names = {p: t.get("MyLanguage", "") for p, t in texts.items()}
    for a in names:
        for b in names:
            if a != b and names[b].lower().startswith(names[a].lower()):
                problems.append(f"MyLanguage of {a} ({names[a]!r}) is a prefix of {b}'s ({names[b]!r})")

    for package, t in texts.items():
        count = t.get("InfoToolTipCount", "")
        if not count.isdigit() or int(count) < 1:
            problems.append(f"{package}: InfoToolTipCount is not a positive number: {count!r}")
            continue
        for n in range(1, int(count) + 1):
            for key in (f"InfoToolTip_{n:02d}_H", f"InfoToolTip_{n:02d}"):
                if key not in t:
                    problems.append(f"{package}: tip key {key} missing")
            title = t.get(f"InfoToolTip_{n:02d}_H", "")
            if PLACEHOLDER.findall(title) != ["%i", "%i"]:
                problems.append(f"{package}: tip title {n} needs '%i' twice (number, count): {title!r}")

    keys_path = os.path.join(folder, "keys.txt")
    try:
        with open(keys_path, "rb") as f:
            listed = f.read().decode("ascii").splitlines()
        if listed != sorted(reference_keys):
            problems.append("keys.txt is not the sorted key list of the language files")
    except (OSError, UnicodeDecodeError):
        problems.append("keys.txt cannot be read")

    if os.path.exists(make_lang.DEFAULT_SOURCE):
        try:
            _, entries = make_lang.read_source(make_lang.DEFAULT_SOURCE)
            for package, name, codepage in make_lang.PACKAGES:
                path = os.path.join(folder, name)
                if not os.path.exists(path):
                    continue
                with open(path, "rb") as f:
                    if f.read() != make_lang.render(entries, package, codepage):
                        problems.append(f"{name}: differs from tools/lang/texts.tsv (run tools/make_lang.py)")
                intended = [(k, t[package].replace("\\n", "\n")) for k, t in entries]
                if package in packages and packages[package] != intended:
                    problems.append(f"{name}: the parser does not read the texts of the source back")
        except (make_lang.SourceError, UnicodeEncodeError) as e:
            problems.append(f"texts.tsv: {e}")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    problems = check_folder(argv[1])
    for p in problems:
        print(f"check_lang: {p}", file=sys.stderr)
    if problems:
        return 1
    print(f"check_lang: {len(make_lang.PACKAGES)} language files OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
