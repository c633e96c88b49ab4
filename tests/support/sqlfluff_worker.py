#!/usr/bin/python3
# Parses statement files with sqlfluff's own parser, one process for many files so that its
# slow start is paid once. Usage: sqlfluff_worker.py DIALECT FILE...
# Prints one line per file: "<file>\tok" or "<file>\tbad\t<first parse error>".
import sys

from sqlfluff.core import FluffConfig, Linter


def main():
    dialect = sys.argv[1]
    linter = Linter(config=FluffConfig(overrides={"dialect": dialect, "templater": "raw"}))
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        try:
            parsed = linter.parse_string(text)
        except Exception as e:  # a crash of the parser is a refusal, never a pass
            print(f"{path}\tbad\tparser failed: {e}".replace("\n", " "))
            continue
        refused = [v for v in parsed.violations if v.rule_code() == "PRS"]
        unparsable = parsed.tree is None or any(True for _ in parsed.tree.recursive_crawl("unparsable"))
        if refused or unparsable:
            what = refused[0].desc() if refused else "unparsable section"
            print(f"{path}\tbad\t{what}".replace("\n", " "))
        else:
            print(f"{path}\tok")
        sys.stdout.flush()


main()
