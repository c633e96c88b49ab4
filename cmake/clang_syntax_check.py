#!/usr/bin/env python3
"""Checks that clang accepts every translation unit of the program that the fuzz preset builds.

The fuzz build (preset "fuzz") compiles the libraries under the fuzz programs with clang, not
only the fuzz programs; the test build uses GCC. This takes the test build's compile database,
keeps the units the fuzz build has too (src/ but the window, orvmain and orvsetup: the engine,
the application, the updater and the installer libraries, and orvupdate; the fuzz programs have
a check of their own, and tests, benchmarks and packaging are not in the fuzz build), and runs
each source file through clang on its own, without generating code. The test build compiles
its sources in unity batches, eight to a unit, where a file can lean on what an earlier file of
its batch included or declared (a `using` at file scope, a header): the fuzz build compiles each
file alone, so this does too, with the batch's flags.

  clang_syntax_check.py CLANGXX BUILD_DIR SHARD SHARDS [--jobs N]
  clang_syntax_check.py CLANGXX BUILD_DIR --make-pch

Only the units whose position in the sorted list is SHARD modulo SHARDS are checked, so that
ctest can spread the work over its cores. Exit status 1 when clang refuses any unit.
--make-pch builds the precompiled headers of every set of flags once, into BUILD_DIR/clang-check-pch,
where the shards find them (ctest runs it first, as the shards' fixture); a shard that finds none
for its flags builds its own.
"""
import concurrent.futures
import hashlib
import os
import re
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compile_db  # noqa: E402

# The standard and fmt headers nearly every unit includes: parsed once per shard into a
# precompiled header of clang's own, they cost a unit's check about two fifths less. A unit
# that forgets one of them is not seen here (only the project's own headers and declarations
# are checked for each file alone); the plain GCC build (-DORV_UNITY=OFF) still refuses it.
COMMON_HEADERS = [
    "algorithm", "array", "atomic", "cctype", "cerrno", "charconv", "chrono", "cmath",
    "condition_variable", "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "deque",
    "exception", "filesystem", "fstream", "functional", "limits", "map", "memory", "mutex",
    "optional", "set", "sstream", "stdexcept", "string", "string_view", "system_error",
    "thread", "tuple", "unordered_map", "unordered_set", "utility", "variant", "vector",
    "fmt/format.h",
]


def clang_command(clangxx, command):
    """The unit's GCC command as a clang syntax check: no output, no dependency file, no
    precompiled header (GCC's cannot be read by clang; the units include what they use)."""
    args = compile_db.compiler_command(command)
    result = [clangxx]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ", "-include"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD", "-Winvalid-pch") or arg.startswith("-fconcepts-diagnostics"):
            continue
        result.append(arg)
    return result + ["-fsyntax-only", "-Wno-unknown-warning-option"]


def program_units(build_dir):
    units = []
    for entry in compile_db.entries(build_dir):
        output = compile_db.output(entry, build_dir)
        if not output.startswith("src/") or "cmake_pch" in entry["file"] or "_pch.dir" in output:
            continue
        # The window (src/ui, with orvsetup's wizard) and orvmain, which opens it, are not
        # in the fuzz build.
        if output.startswith("src/ui/") or "/orvmain.dir/" in output:
            continue
        # Generated units (moc, rcc) exist once their target is built; a test run builds first.
        if entry["file"].startswith(build_dir + os.sep) and not os.path.exists(entry["file"]):
            continue
        units.extend(unity_sources(entry))
    units.sort(key=lambda entry: entry["file"])
    return units


UNITY_INCLUDE = re.compile(r'^#include "([^"]+\.(?:cpp|cc|cxx))"', re.MULTILINE)


def unity_sources(entry):
    """A unity batch as the source files it includes, each with the batch's command; any
    other unit as it stands."""
    file = entry["file"]
    if "/Unity/unity_" not in file.replace(os.sep, "/"):
        return [entry]
    with open(file, encoding="utf-8") as batch:
        sources = UNITY_INCLUDE.findall(batch.read())
    parts = shlex.split(entry["command"])
    units = []
    for source in sources:
        command = [source if arg == file or os.path.join(entry["directory"], arg) == file else arg
                   for arg in parts]
        units.append({"directory": entry["directory"], "file": source,
                      "command": shlex.join(command)})
    return units


def split_source(entry, command):
    """The unit's clang command without its source file, and the source file as written."""
    source = entry["file"]
    flags = [arg for arg in command if arg != source and os.path.join(entry["directory"], arg) != source]
    return flags, source


def shared_pch_folder(build_dir):
    return os.path.join(build_dir, "clang-check-pch")


def pch_name(key):
    """The file name of the precompiled header of one set of flags."""
    return hashlib.sha256("\0".join(key).encode("utf-8")).hexdigest()[:24] + ".pch"


def precompiled_headers(clangxx, units, folder, shared=None):
    """One precompiled header of COMMON_HEADERS for each set of flags the units use, taken from
    the shared folder when it holds one, else built into folder; a set whose header clang cannot
    build goes without (the check is then only slower)."""
    header = os.path.join(folder, "common.h")
    with open(header, "w", encoding="utf-8") as file:
        file.writelines(f"#include <{name}>\n" for name in COMMON_HEADERS)
    made = {}
    for entry in units:
        flags, _ = split_source(entry, clang_command(clangxx, entry["command"]))
        key = tuple(flags)
        if key in made:
            continue
        if shared and os.path.exists(os.path.join(shared, pch_name(key))):
            made[key] = os.path.join(shared, pch_name(key))
            continue
        pch = os.path.join(folder, pch_name(key))
        # The templates the headers themselves instantiate are instantiated once, in the header,
        # instead of again in every unit (a fifth of a unit's check): what each unit instantiates
        # of its own is checked in the unit as before.
        build = [arg for arg in flags if arg != "-fsyntax-only"] + [
            "-fpch-instantiate-templates", "-x", "c++-header", header, "-o", pch]
        run = subprocess.run(build, cwd=entry["directory"], capture_output=True, text=True)
        made[key] = pch if run.returncode == 0 else None
    return made


def make_shared_pchs(clangxx, build_dir):
    """Builds every set of flags' header afresh into the shared folder, beside the header they
    were made from (a precompiled header names it); ctest runs the shards only after this."""
    shared = compile_db.fresh_folder(shared_pch_folder(build_dir))
    made = precompiled_headers(clangxx, program_units(build_dir), shared)
    print(f"{sum(1 for pch in made.values() if pch)} of {len(made)} precompiled headers built in {shared}")
    return 0


def check(clangxx, entry, pchs):
    flags, source = split_source(entry, clang_command(clangxx, entry["command"]))
    pch = pchs.get(tuple(flags))
    command = flags + (["-include-pch", pch] if pch else []) + [source]
    run = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], run.returncode, run.stderr


def main():
    args = sys.argv[1:]
    jobs = 1
    if "--jobs" in args:
        at = args.index("--jobs")
        jobs = int(args[at + 1])
        del args[at:at + 2]
    if len(args) == 3 and args[2] == "--make-pch":
        return make_shared_pchs(args[0], os.path.abspath(args[1]))
    clangxx, build_dir, shard, shards = args[0], os.path.abspath(args[1]), int(args[2]), int(args[3])
    units = compile_db.shard(program_units(build_dir), shard, shards)
    if not units:
        print(f"no units in {build_dir}/compile_commands.json for shard {shard} of {shards}")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory(prefix="orv-clang-check-") as folder:
        pchs = precompiled_headers(clangxx, units, folder, shared_pch_folder(build_dir))
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for name, code, errors in pool.map(lambda unit: check(clangxx, unit, pchs), units):
                if code != 0:
                    failed += 1
                    print(f"clang refuses {name}:\n{errors}", flush=True)
    print(f"{len(units) - failed} of {len(units)} units accepted by {clangxx}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
