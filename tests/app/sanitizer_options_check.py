#!/usr/bin/env python3
"""Every test of a sanitizer build carries the sanitizers' options in its own ctest properties,
so that a bare `ctest --test-dir <tree>` runs it as the test command does.

Run as: sanitizer_options_check.py <ctest> <build folder>
A placeholder that only says why it is skipped (sh ... exit 77) runs no program and is left out.
The listing is read once: a tree holds thousands of tests.
"""
import json
import subprocess
import sys

OPTIONS = ("ASAN_OPTIONS=string_prepend:intercept_tls_get_addr=0",
           "UBSAN_OPTIONS=string_prepend:halt_on_error=1",
           "LSAN_OPTIONS=string_prepend:suppressions=")


def main() -> int:
    ctest, tree = sys.argv[1], sys.argv[2]
    listed = subprocess.run([ctest, "--test-dir", tree, "-N", "--show-only=json-v1"],
                            capture_output=True, text=True)
    if listed.returncode != 0:
        print(f"ctest could not list the tests of {tree}: {listed.stderr}", file=sys.stderr)
        return 1
    tests = json.loads(listed.stdout).get("tests", [])
    if not tests:
        print(f"{tree} lists no tests", file=sys.stderr)
        return 1
    missing = []
    for test in tests:
        name = test.get("name", "")
        command = test.get("command") or [""]
        if command[0] == "sh" or name.endswith("_NOT_BUILT"):
            continue
        modifications = []
        for prop in test.get("properties", []):
            if prop.get("name") == "ENVIRONMENT_MODIFICATION":
                value = prop.get("value")
                modifications = value if isinstance(value, list) else [value]
        for option in OPTIONS:
            if not any(str(entry).startswith(option) for entry in modifications):
                missing.append(f"{name} ({option})")
    if missing:
        print("tests without the sanitizers' options of their own:\n  " + "\n  ".join(missing),
              file=sys.stderr)
        return 1
    print(f"{len(tests)} tests of {tree}, each with the sanitizers' options")
    return 0


if __name__ == "__main__":
    sys.exit(main())
