#!/usr/bin/env python3
"""Checks scripts/teardown-crashes.py: only a Windows test program whose report shows every test
passed, and which did not run into its time-out, is picked for a second run."""

import json
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "teardown-crashes.py")


def entry(name, exe=None, timeout=None):
    command = ["/x/scripts/wine-run.sh", "/x/build/tests/%s.exe" % exe, "--gtest_brief=1"] if exe \
        else ["/usr/bin/python3", "/x/tests/e2e/test_startup.py", name]
    test = {"name": name, "command": command}
    if timeout:
        test["properties"] = [{"name": "TIMEOUT", "value": timeout}]
    return test


# name, program, its report (tests, failures) or None, seconds it ran, time-out; expected verdict
CASES = [
    ("win32.crashed", "test_crashed", (24, 0), 3.0, 600, "again"),
    ("win32.failed", "test_failed", (24, 1), 3.0, 600, "failed"),
    ("win32.stopped", "test_stopped", None, 3.0, 600, "failed"),
    ("win32.hung", "test_hung", (24, 0), 600.2, 600, "failed"),
    ("win32.empty", "test_empty", (0, 0), 1.0, 600, "failed"),
    ("e2e.scenario", None, None, 5.0, None, "failed"),
]


def run(cases, folder):
    reports = os.path.join(folder, "gtest")
    os.makedirs(reports, exist_ok=True)
    junit = ['<testsuite tests="%d">' % (len(cases) + 1),
             '<testcase name="win32.passed" status="run"/>']
    tests = [entry("win32.passed", "test_passed", 600)]
    for name, exe, report, seconds, timeout, _ in cases:
        junit.append('<testcase name="%s" time="%s" status="fail"><failure message=""/></testcase>'
                     % (name, seconds))
        tests.append(entry(name, exe, timeout))
        if report:
            with open(os.path.join(reports, exe + ".xml"), "w") as f:
                f.write('<testsuites tests="%d" failures="%d" errors="0"/>' % report)
    junit.append("</testsuite>")
    with open(os.path.join(folder, "junit.xml"), "w") as f:
        f.write("\n".join(junit))
    with open(os.path.join(folder, "tests.json"), "w") as f:
        json.dump({"tests": tests}, f)
    return subprocess.run([sys.executable, SCRIPT, os.path.join(folder, "junit.xml"), reports,
                           os.path.join(folder, "tests.json")], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        # All together: only the crashed program is picked, and the run counts as failed.
        result = run(CASES, os.path.join(folder, "all"))
        if result.stdout.split() != ["win32.crashed"] or result.returncode != 1:
            failures.append("all cases: picked %r, exit %d" % (result.stdout, result.returncode))
        # Each alone: the crash alone may be run again (exit 0), anything else fails the run.
        for case in CASES:
            result = run([case], os.path.join(folder, case[0]))
            picked = result.stdout.split() == [case[0]]
            verdict = "again" if picked and result.returncode == 0 else \
                "failed" if not result.stdout and result.returncode == 1 else "unclear"
            if verdict != case[5]:
                failures.append("%s: %s (%s)" % (case[0], verdict, result.stderr.strip()))
    for failure in failures:
        print("FAIL " + failure)
    print("%d of %d checks failed" % (len(failures), len(CASES) + 1))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
