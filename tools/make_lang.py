#!/usr/bin/env python3
"""Writes the language files of Veldana.exe from tools/lang/texts.tsv.

Each package becomes resources/lang/<name>.txt in its Windows code page, one relation per
line: the key, tabs up to a fixed column, "= " and the text, each line ended by CR LF. The
program's parser splits key and text at the first blank, tab or "=" and skips all of them
before the text, so the padding is free-form; it knows no comments and no empty lines, so
the group titles of the source stay out. resources/lang/keys.txt receives the sorted keys.

Usage: make_lang.py [source.tsv] [output folder]
"""
import os
import sys

# Package name (header column of the source), file name and code page, in file order.
PACKAGES = [
    ("Deutsch", "Deutsch.txt", "cp1252"),
    ("English", "English.txt", "cp1252"),
    ("Svenska", "Svenska.txt", "cp1252"),
    ("Hungarian", "Hungarian.txt", "cp1250"),
]

KEY_COLUMN = 28  # the text's "=" starts here, with tab stops every 4 columns
TAB_WIDTH = 4

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_SOURCE = os.path.join(ROOT, "tools", "lang", "texts.tsv")
DEFAULT_OUTPUT = os.path.join(ROOT, "resources", "lang")


class SourceError(Exception):
    pass


def read_source(path):
    """Returns (package names of the columns, [(key, {package: text})]) in source order."""
    columns = None
    entries = []
    with open(path, encoding="utf-8", newline="") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.endswith("\r"):
                raise SourceError(f"{path}:{number}: CR in the source (keep it LF only)")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if columns is None:
                if fields[0] != "key":
                    raise SourceError(f"{path}:{number}: header row 'key<TAB>package...' expected")
                columns = fields[1:]
                missing = {p[0] for p in PACKAGES} - set(columns)
                if missing:
                    raise SourceError(f"{path}:{number}: no column for {sorted(missing)}")
                continue
            if len(fields) != len(columns) + 1:
                raise SourceError(f"{path}:{number}: {len(fields) - 1} texts, {len(columns)} expected")
            entries.append((fields[0], dict(zip(columns, fields[1:]))))
    if columns is None:
        raise SourceError(f"{path}: no header row")
    return columns, entries


def padded_key(key):
    width = len(key)
    tabs = 0
    while width < KEY_COLUMN or tabs == 0:
        width = (width // TAB_WIDTH + 1) * TAB_WIDTH
        tabs += 1
    return key + "\t" * tabs


def render(entries, package, codepage):
    """The bytes of one language file."""
    lines = [f"{padded_key(key)}= {texts[package]}\r\n" for key, texts in entries]
    return "".join(lines).encode(codepage)  # strict: a letter outside the code page fails here


def render_keys(entries):
    return "".join(k + "\n" for k in sorted(key for key, _ in entries)).encode("ascii")


def main(argv):
    source = argv[1] if len(argv) > 1 else DEFAULT_SOURCE
    output = argv[2] if len(argv) > 2 else DEFAULT_OUTPUT
    try:
        _, entries = read_source(source)
        files = {name: render(entries, package, cp) for package, name, cp in PACKAGES}
    except (SourceError, UnicodeEncodeError) as e:
        print(f"make_lang: {e}", file=sys.stderr)
        return 1
    files["keys.txt"] = render_keys(entries)
    os.makedirs(output, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(output, name), "wb") as f:
            f.write(data)
    print(f"make_lang: {len(entries)} keys, {len(files)} files in {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
