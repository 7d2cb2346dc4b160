#!/usr/bin/env python3
"""Checks that every language key the code asks for exists in the language files.

Scans the C++ sources below a folder (normally src/), comments left out, for the keys handed
to the language layer, and requires each of them in resources/lang/keys.txt (which
tools/check_lang.py proves to be the key set of all four language files). A key missing there
would show "==>Error<==" in the program. The key argument of an accessor call may be
  - a string literal, also as String("Key") or "Key"_s, anywhere across lines;
  - a name (also indexed or a member of it: kKeys[i], row.key, rows[i].key) of a table or
    constant of the same file: every string literal of its initialiser counts as a key;
  - anything else fails the check, as the keys it can take cannot be seen.
Accessors: Language::getText (first argument) and Language::hasRelation (second argument),
plus functions that pass an argument on as a key, named in a comment
"language-key-accessor: NAME" (the first argument) or "language-key-accessor: NAME N" (argument
N, counted from 0) in any scanned file (their own forwarding call is not checked). A table named
with its class or namespace (Menu::kEntries[i].key) may be initialised in any scanned file.
A key argument may also be a call of a function that numbers keys, named in a comment
'language-key-numbered: NAME "PATTERN"' (a printf pattern of one number, as "Tip_%02i"): its
keys are numbered from 1 up to a count the language files give themselves (the tips'
"InfoToolTipCount", whose keys tools/check_lang.py checks); here the first, number 1, counts.

Usage: check_lang_keys.py <source folder> <keys.txt>
"""
import os
import re
import sys

# Accessor name -> which argument (0-based) is the key.
ACCESSORS = {"getText": 0, "hasRelation": 1}
# The language layer itself takes keys from its callers.
OWN_FILES = ("base/Language.cpp", "base/Language.h", "base/LanguageParser.cpp")

COMMENTS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
LITERAL = re.compile(r'"((?:\\.|[^"\\\n])*)"')
MARKER = re.compile(r"language-key-accessor:\s*(\w+)(?:[ \t]+(\d+))?")
NUMBERED = re.compile(r'language-key-numbered:\s*(\w+)[ \t]+"([^"\n]*)"')


def strip_comments(source):
    """The source with comments blanked (newlines kept, so line numbers stay)."""
    def blank(m):
        text = m.group(0)
        if text.startswith(("//", "/*")):
            return re.sub(r"[^\n]", " ", text)
        return text
    return COMMENTS.sub(blank, source)


def call_arguments(text, start):
    """The top-level arguments of the call whose "(" is at start, as stripped strings."""
    depth, args, current = 0, [], []
    i = start
    while i < len(text):
        c = text[i]
        if c == '"':
            m = LITERAL.match(text, i)
            if m:
                current.append(m.group(0))
                i = m.end()
                continue
        if c in "([{":
            depth += 1
            if depth == 1:
                i += 1
                continue
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args
        elif c == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    return None


def initialiser_literals(text, name):
    """String literals of the initialisers of name in this file (an array, a braced table or a
    constant); None when the file initialises no such name."""
    found = None
    for m in re.finditer(r"\b%s\b\s*(?:\[[^\]]*\]\s*)*=\s*" % re.escape(name), text):
        i = m.end()
        if text.startswith("{", i):
            depth, j = 0, i
            while j < len(text):
                if text[j] == '"':
                    lit = LITERAL.match(text, j)
                    j = lit.end() if lit else j + 1
                    continue
                depth += text[j] == "{"
                depth -= text[j] == "}"
                j += 1
                if depth == 0:
                    break
            body = text[i:j]
        else:
            body = text[i:text.find(";", i)]
        found = (found or []) + [lit for lit in LITERAL.findall(body)]
    return found


def keys_of_argument(arg, text, others, numbered):
    """The keys an argument can take, or None when they cannot be seen."""
    m = re.fullmatch(r'(?:String\s*\(\s*)?"((?:\\.|[^"\\])*)"\s*(?:_s)?\s*\)?', arg)
    if m:
        return [m.group(1)]
    m = re.fullmatch(r"(\w+)\s*\(.*\)", arg, re.S)
    if m and m.group(1) in numbered:
        return [numbered[m.group(1)] % 1]
    m = re.fullmatch(r"((?:\w+\s*::\s*)*)(\w+)(?:\s*\[[^\]]*\])*(?:\s*(?:\.|->)\s*\w+)?(?:\s*\.\s*c_str\s*\(\s*\))?", arg)
    if m and not arg[0].isdigit():
        found = initialiser_literals(text, m.group(2))
        if found is None and m.group(1):
            for other in others:
                found = initialiser_literals(other, m.group(2))
                if found is not None:
                    break
        return found
    return None


def scan(folder):
    sources = {}
    for root, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    sources[os.path.relpath(path, folder).replace(os.sep, "/")] = f.read()
    accessors = dict(ACCESSORS)
    numbered = {}
    for source in sources.values():
        for name, index in MARKER.findall(source):
            accessors.setdefault(name, int(index) if index else 0)
        for name, pattern in NUMBERED.findall(source):
            numbered.setdefault(name, pattern)
    call = re.compile(r"\b(%s)\s*\(" % "|".join(map(re.escape, accessors)))
    stripped = [strip_comments(source) for source in sources.values()]
    used, unseen = {}, []
    for rel, source in sorted(sources.items()):
        if rel in OWN_FILES:
            continue
        text = strip_comments(source)
        forwarders = {name for name, _ in MARKER.findall(source)}
        for m in call.finditer(text):
            # A declaration or definition of the accessor itself is not a call.
            before = text[max(0, m.start() - 40):m.start()]
            if re.search(r"(::|\b(?:String|void|bool|char|int|auto)\s*[&*]?\s*)$", before):
                continue
            args = call_arguments(text, m.end() - 1)
            index = accessors[m.group(1)]
            if not args or len(args) <= index:
                continue
            line = text.count("\n", 0, m.start()) + 1
            where = f"{rel}:{line}"
            keys = keys_of_argument(args[index], text, stripped, numbered)
            if keys is None:
                if args[index] in ("key", "name") and forwarders:
                    continue  # the forwarding call of an accessor named in this file
                unseen.append(f"{where}: {m.group(1)}({args[index]}): its keys cannot be seen")
                continue
            for key in keys:
                used.setdefault(key, where)
    return used, unseen


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(argv[2], encoding="ascii") as f:
        known = set(f.read().split())
    used, unseen = scan(argv[1])
    missing = sorted(k for k in used if k not in known)
    for key in missing:
        print(f"check_lang_keys: {key} ({used[key]}) is in no language file", file=sys.stderr)
    for message in unseen:
        print(f"check_lang_keys: {message}", file=sys.stderr)
    if missing or unseen:
        return 1
    print(f"check_lang_keys: {len(used)} keys used by the code, all present")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
