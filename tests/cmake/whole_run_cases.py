#!/usr/bin/env python3
"""Checks that a whole run's tests run every GoogleTest case of the build once.

  whole_run_cases.py CTEST BUILD_DIR

A whole run (ORV_TESTS_BY_SUITE set) registers a test a suite, but for the cases that keep one
of their own, which their suite's test leaves out by its filter. This lists the build's tests
both ways, as ctest reads them, and matches every filter of the whole run against the cases the
narrowed run lists one by one: a case that no test of the whole run runs, or that two run, is
named and fails the check.
"""
import fnmatch
import json
import os
import subprocess
import sys


def tests(ctest, build_dir, by_suite):
    env = dict(os.environ)
    env["ORV_TESTS_BY_SUITE"] = "1" if by_suite else ""
    listing = subprocess.run([ctest, "--test-dir", build_dir, "--show-only=json-v1"], env=env,
                             capture_output=True, text=True, check=True)
    found = []
    for test in json.loads(listing.stdout)["tests"]:
        command = test.get("command") or []
        filters = [arg[len("--gtest_filter="):] for arg in command if arg.startswith("--gtest_filter=")]
        disabled = any(p["name"] == "DISABLED" and p["value"] for p in test.get("properties", []))
        if filters and not disabled and not test["name"].endswith("@MinimalFonts"):
            program = next(arg for arg in command if os.path.isabs(arg) and os.access(arg, os.X_OK))
            found.append((test["name"], program, filters[0]))
    return found


def matches(gtest_filter, name):
    """GoogleTest's filter: positive patterns, then '-' and the negative ones, each ':'-separated."""
    positive, _, negative = gtest_filter.partition("-")
    def any_of(patterns):
        return any(fnmatch.fnmatchcase(name, p) for p in patterns.split(":") if p)
    return any_of(positive or "*") and not any_of(negative)


def main():
    ctest, build_dir = sys.argv[1], sys.argv[2]
    cases = {}
    for name, program, gtest_filter in tests(ctest, build_dir, by_suite=False):
        cases.setdefault(program, []).append(gtest_filter)
    runs = {(program, case): [] for program, names in cases.items() for case in names}
    for name, program, gtest_filter in tests(ctest, build_dir, by_suite=True):
        for case in cases.get(program, []):
            if matches(gtest_filter, case):
                runs[(program, case)].append(name)
    faults = [f"{case} ({os.path.basename(program)}): "
              + (f"run by {len(by)} tests: {', '.join(by)}" if by else "run by no test of a whole run")
              for (program, case), by in sorted(runs.items()) if len(by) != 1]
    for fault in faults:
        print(fault)
    print(f"{len(runs) - len(faults)} of {len(runs)} cases run once on a whole run")
    return 1 if faults or not runs else 0


if __name__ == "__main__":
    sys.exit(main())
