#!/usr/bin/env python3
"""The language key check against a small source tree: every form in which code hands keys to
the language layer is found, a key missing from the key list fails, and a key argument whose
keys cannot be seen fails."""
import importlib.util
import os
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "check_lang_keys", os.path.join(HERE, "..", "..", "tools", "check_lang_keys.py"))
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

SOURCE = r'''
// getText("InComment") is no call.
const char* const kTipKeys[] = {"Tip_01", "Tip_02"};
struct Row { int id; const char* key; };
const Row kRows[] = {{1, "RowKey"}, {2, "Other\"Row"}};
const char* const kSingle = "Single";
void f(Language& language, int i) {
    language.getText("Plain");
    language.getText(
        "Split");
    language.getText(String("Wrapped"), 2);
    language.getText("Suffixed"_s);
    language.getText(kTipKeys[i]);
    language.getText(kRows[i].key);
    language.getText(kSingle);
    language.hasRelation(1, "Related");
    show(tr("ViaWrapper"));
    language.getText(hintKey(i + 1));
}
// language-key-accessor: tr
String tr(const char* key) { return Language::get().getText(key); }
// language-key-numbered: hintKey "Hint_%02i_H"
String hintKey(int n);
'''
EXPECTED = {"Plain", "Split", "Wrapped", "Suffixed", "Tip_01", "Tip_02", "RowKey", 'Other\\"Row',
            "Single", "Related", "ViaWrapper", "Hint_01_H"}


def run(files):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        return check.scan(folder)


failures = []
used, unseen = run({"a.cpp": SOURCE})
if set(used) != EXPECTED:
    failures.append(f"found {sorted(used)}, missing {sorted(EXPECTED - set(used))}, "
                    f"extra {sorted(set(used) - EXPECTED)}")
if unseen:
    failures.append(f"unexpectedly unseen: {unseen}")

# A wrapper whose key is a later argument, and a table of another file named with its class.
used, unseen = run({
    "menu.cpp": 'const Entry Menu::kEntries[2] = {{1, "Open"}, {2, "Close"}};\n',
    "dialog.cpp": '// language-key-accessor: setText 2\n'
                  'void d(int i) { setText(dialog, 7, "Title"); show(Menu::kEntries[i].key); '
                  'getText(Menu::kEntries[i].key); }\n'})
if set(used) != {"Title", "Open", "Close"} or unseen:
    failures.append(f"wrapper argument or qualified table: found {sorted(used)}, unseen {unseen}")

used, unseen = run({"b.cpp": "void g(const String& k) { Language::get().getText(k + \"x\"); }\n"})
if len(unseen) != 1:
    failures.append(f"an argument of unknown keys passed: {unseen}")

with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "c.cpp"), "w") as f:
        f.write('void h() { getText("Known"); getText("Unknown"); }\n')
    keys = os.path.join(folder, "keys.txt")
    with open(keys, "w") as f:
        f.write("Known\n")
    if check.main(["check_lang_keys.py", folder, keys]) != 1:
        failures.append("a missing key passed")

for message in failures:
    print("FAIL:", message)
sys.exit(1 if failures else 0)
