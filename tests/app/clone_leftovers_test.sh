#!/usr/bin/env bash
# The tests of the files orvmain saves, run from a clone whose folders hold what a user leaves
# there: the out/ of scripts/run (its script, report, pictures and home) and files named as the
# tests name theirs. They pass there as in a clean clone, and add nothing to those folders.
#   clone_leftovers_test.sh <source folder> <app_tests program> <work folder>
set -euo pipefail
source_dir=$1
program=$2
work=$3

rm -rf "$work"
clone=$work/clone
mkdir -p "$clone"
# The clone's files the tests read, as they stand.
for entry in examples scripts tests README.md; do
  ln -s "$source_dir/$entry" "$clone/$entry"
done
# What scripts/run leaves, and files of the names the tests' steps write.
mkdir -p "$clone/out/home/SQL Orv/Script/out" "$clone/out/home/SQL Orv/Reports"
for file in example-sync.sql example-report.html arrow.png kept.sql flat.sql rel-fix.sql rel-report.html \
            rel-snap.xml SQLLarchLog_.sql "home/SQL Orv/Script/SQLLarchLog_Example.log" \
            "home/SQL Orv/Script/out/example-sync.sql" "home/SQL Orv/Reports/example-report.html"; do
  echo "a user's leftover" >"$clone/out/$file"
done
before=$(cd "$clone/out" && find . -printf '%p %s %T@\n' | sort)

status=0
(cd "$clone" && "$program" --gtest_filter='UnreadInputTest.*:ReadmeExamplesTest.TheMainJob*:ReadmeExamplesTest.TheLogCommand*') ||
  status=$?
after=$(cd "$clone/out" && find . -printf '%p %s %T@\n' | sort)
if [ "$before" != "$after" ]; then
  echo "the tests changed the clone's out/ folder:" >&2
  diff <(echo "$before") <(echo "$after") >&2 || true
  status=1
fi
rm -rf "$work"
exit "$status"
