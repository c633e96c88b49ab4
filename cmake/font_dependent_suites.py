#!/usr/bin/env python3
"""Lists the GoogleTest suites of a window test program whose result can depend on the fonts.

  font_dependent_suites.py SOURCE...

Prints one suite name a line: those with a test, or a fixture, that looks at sizes, positions,
text widths, elision, clipping, layouts or pictures. The window's tests run a second time under
a minimal font configuration to catch a test tied to one machine's fonts; a suite that asserts
nothing a font can move (a file's text, a command's outcome, a colour) would only repeat itself
there. Read by ctest as it lists the tests, so a test changed since the build is judged as it
stands.
"""
import re
import sys

# What a font can move: measures and places of widgets and texts, what shows or is cut off,
# the layouts and pictures made of them.
FONT_SENSITIVE = re.compile(
    r"fontMetrics|QFontMetrics|horizontalAdvance|elided|[Cc]lipp|Audit|geometry\(\)|sizeHint|"
    r"boundingRect|->width\(\)|->height\(\)|\.width\(\)|\.height\(\)|->size\(\)|\.size\(\) *[<>=]|"
    r"rect\(\)|visibleRegion|TextWidth|textWidth|Fits|Truncat|Wrap|wordWrap|\bx\(\)|\by\(\)|"
    r"->pos\(\)|\.pos\(\)|mapTo|mapFrom|grab\(|Screenshot|Layout|layout\(\)|font\(\)|QFont\b|"
    r"Scroll|scroll|visualRect|indexAt|childAt|QPoint|QRect|QSize")
TEST = re.compile(r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,")


def suites(text):
    """The font-dependent suites of one source file."""
    found = set()
    starts = [(m.start(), m.group(1)) for m in TEST.finditer(text)]
    for index, (start, suite) in enumerate(starts):
        end = starts[index + 1][0] if index + 1 < len(starts) else len(text)
        if FONT_SENSITIVE.search(text, start, end):
            found.add(suite)
    # A fixture's own helpers count for every test of its suite.
    for suite in {suite for _, suite in starts} - found:
        fixture = re.search(r"\b(?:class|struct)\s+" + re.escape(suite) + r"\b[^;{]*\{", text)
        if fixture:
            depth, at = 1, fixture.end()
            while depth and at < len(text):
                depth += {"{": 1, "}": -1}.get(text[at], 0)
                at += 1
            if FONT_SENSITIVE.search(text, fixture.end(), at):
                found.add(suite)
    return found


def main():
    found = set()
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8", errors="replace") as file:
            found |= suites(file.read())
    sys.stdout.write("".join(f"{suite}\n" for suite in sorted(found)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
