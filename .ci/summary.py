#!/usr/bin/env python3
"""The closing line of CI: the tests of every CTest run, added up from the
JUnit files that ctest wrote (--output-junit, the presets' outputJUnitFile).

A test passes when ctest ran it and it passed. One that failed, was skipped
(its tools missing: SKIP_RETURN_CODE), was not run (a fixture failed) or
was disabled counts as failed here: CI must run every suite. Prints each
such test with its run and the end of what a failed one printed (a long log
is read from its end), then one line alone, "tests: N passed, N failed",
and exits 1 when any failed or a JUnit file named is missing.

usage: .ci/summary.py JUNIT_FILE...
"""
import sys
import xml.etree.ElementTree as ElementTree


# How much of a failed test's output is shown again at the end.
CLOSING_LINES = 40


def closing_lines(out):
    """The end of a failed test's output: from its own list of failures
    ("# failed:", the browser test's) when it has one, else its last lines."""
    lines = out.rstrip().splitlines()
    start = max((i for i, line in enumerate(lines) if line.startswith("# failed:")), default=None)
    if start is not None:
        lines = lines[start:]
    return lines[-CLOSING_LINES:]


def main(files):
    passed = 0
    failed = []
    for name in files:
        try:
            suite = ElementTree.parse(name).getroot()
        except (OSError, ElementTree.ParseError) as error:
            failed.append(f"{name}: no test results ({error})")
            continue
        for case in suite.iter("testcase"):
            status = case.get("status", "")
            if status == "run" and case.find("failure") is None:
                passed += 1
            else:
                why = status or "failed"
                if case.find("skipped") is not None:
                    # The suite's own words on what it lacks ("skipped: ...").
                    out = (case.findtext("system-out") or "").strip().splitlines()
                    why = next((line for line in out if line.startswith("skipped")), "skipped")
                failed.append(f"{name}: {case.get('name')}: {why}")
                if case.find("failure") is not None:
                    failed[-1] += "".join(f"\n    {line}" for line in closing_lines(case.findtext("system-out") or ""))
    for line in failed:
        print(f"not passed: {line}")
    print(f"tests: {passed} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
