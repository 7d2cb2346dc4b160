#!/usr/bin/env python3
"""Picks the Windows test programs of a failed ctest run that may be run once more.

Under Wine a test program now and then crashes in the process teardown after all its tests
passed. Such a program is told apart from a real failure by two reports:
  - ctest's JUnit file (--output-junit) says which ctest entries failed and how long they ran;
  - GoogleTest's XML report (GTEST_OUTPUT=xml:DIR/), which a program writes only after its last
    test, says how many tests ran and failed.
An entry qualifies when it runs one GoogleTest program, that program's report exists and shows
no failed test, and the entry did not run into its time-out. Every other failure stays a failure.

Usage: teardown-crashes.py JUNIT GTEST_XML_DIR CTEST_JSON
(CTEST_JSON: the output of `ctest --show-only=json-v1`). Prints the names of the entries to run
again, one per line, and a line per failed entry on standard error saying why it is or is not.
Exits 1 when any failure is not of that kind (the run has failed whatever the reruns give).
"""

import json
import os
import sys
import xml.etree.ElementTree as ElementTree

DEFAULT_TIMEOUT = 1500.0  # ctest's own default when neither the entry nor the command sets one


def programs_and_timeouts(ctest_json):
    """Maps each ctest entry to its GoogleTest program (or None) and its time-out in seconds."""
    programs, timeouts = {}, {}
    for test in ctest_json.get("tests", []):
        name = test.get("name")
        command = test.get("command") or []
        exe = next((part for part in command[1:2] if part.lower().endswith(".exe")), None)
        runner = os.path.basename(command[0]) if command else ""
        programs[name] = exe if runner == "wine-run.sh" else None
        for prop in test.get("properties", []):
            if prop.get("name") == "TIMEOUT":
                timeouts[name] = float(prop.get("value"))
    return programs, timeouts


def gtest_report(xml_dir, exe):
    """(tests, failures + errors) from the program's report, or None when there is none."""
    base = os.path.splitext(os.path.basename(exe))[0]
    path = os.path.join(xml_dir, base + ".xml")
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    failed = int(root.get("failures", "0")) + int(root.get("errors", "0"))
    return int(root.get("tests", "0")), failed


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    junit_path, xml_dir, json_path = argv[1:]
    with open(json_path) as f:
        programs, timeouts = programs_and_timeouts(json.load(f))
    limit = float(os.environ.get("CTEST_TIMEOUT", DEFAULT_TIMEOUT))
    real_failures = 0
    for case in ElementTree.parse(junit_path).getroot().iter("testcase"):
        status = case.get("status")
        if status in ("run", "disabled"):
            continue
        name = case.get("name")
        exe = programs.get(name)
        report = gtest_report(xml_dir, exe) if exe else None
        if status != "fail":
            reason = "not run"
        elif not exe:
            reason = "not a test program run under Wine"
        elif float(case.get("time", "0")) >= timeouts.get(name, limit) - 1:
            reason = "timed out"
        elif report is None:
            reason = "no test report: it stopped before its last test"
        elif report[0] == 0 or report[1] != 0:
            reason = "%d of %d tests failed" % (report[1], report[0])
        else:
            reason = None
        if reason:
            print("%s: failed (%s)" % (name, reason), file=sys.stderr)
            real_failures += 1
        else:
            print("%s: all %d tests passed, then the program failed on exit: run once more"
                  % (name, report[0]), file=sys.stderr)
            print(name)
    return 1 if real_failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
