#!/usr/bin/env python3
"""Checks that GCC still takes the window as the sanitizer tree compiles it.

The test command's sanitizer tree (preset "asan-ui") compiles the window and the application with
clang, which builds them under AddressSanitizer in about half GCC's time; the program ships built
by GCC. This takes that tree's compile database, keeps the window's units and orvmain's (the
application library is built by GCC in ./build too, and the engine's libraries come from there),
and runs each through GCC as it stands, a unity batch as the shipped build compiles it, without
generating code and without the sanitizers, with warnings as errors: what GCC would refuse or
warn of in the shipped build's compile is found here.

  gcc_syntax_check.py GXX BUILD_DIR SHARD SHARDS
  gcc_syntax_check.py GXX BUILD_DIR --make-pch

Only the units whose position in the sorted list is SHARD modulo SHARDS are checked, so that
ctest can spread the work over its cores. Exit status 1 when GCC refuses or warns of any unit.
--make-pch precompiles the headers of every set of flags once, into BUILD_DIR/gcc-check-pch,
where the shards find them (ctest runs it first, as the shards' fixture); a shard that finds
none for its flags precompiles its own.
"""
import concurrent.futures
import hashlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compile_db  # noqa: E402

# clang's options the compile database may hold that GCC does not take, with their arguments.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ", "-Xclang", "-include-pch"}
DROP = {"-c", "-MD", "-MMD", "-Wno-overloaded-virtual", "-Wno-unknown-warning-option"}


def header_key(header, flags):
    """The name of the precompiled header of one set of flags. The include folders (each
    library's generated ones) change nothing in the header: one file serves every set of flags
    that differs only in them."""
    return hashlib.sha256("\0".join([header] + [flag for flag in flags if not flag.startswith("-I")])
                          .encode("utf-8")).hexdigest()[:16]


def gcc_header(gxx, header, flags, folder, shared=None):
    """CMake's header of the precompiled headers, as GCC's build would write it (clang's is a
    system header by clang's own pragma, which GCC does not know), precompiled by GCC once for
    each set of flags that includes it: the units then cost GCC what they cost the shipped
    build. A header GCC cannot precompile is read as text (the check is then only slower)."""
    key = header_key(header, flags)
    # The shared copy serves whether or not GCC could precompile it: a header it could not is
    # not tried again in every shard.
    if shared and os.path.exists(os.path.join(shared, key + ".hxx")):
        return os.path.join(shared, key + ".hxx")
    copy = os.path.join(folder, key + ".hxx")
    if not os.path.exists(copy):
        with open(header, encoding="utf-8") as file:
            text = file.read()
        with open(copy, "w", encoding="utf-8") as file:
            file.write(text.replace("#pragma clang system_header", "#pragma GCC system_header"))
        made = subprocess.run([gxx] + flags + ["-Wno-subobject-linkage", "-x", "c++-header", copy,
                                               "-o", copy + ".gch"], capture_output=True, text=True)
        if made.returncode != 0 and os.path.exists(copy + ".gch"):
            os.remove(copy + ".gch")
    return copy


def gcc_flags(command):
    """The unit's clang command as GCC's: the unit's own flags, without output, dependency file
    and sanitizers (they change no front-end rule), its source file, and CMake's header of the
    precompiled headers when it reads one."""
    args = compile_db.compiler_command(command)
    # CMake names the header as clang's option (-Xclang -include -Xclang HEADER) or GCC's.
    header = next((arg for arg in args if arg.endswith("/cmake_pch.hxx")), None)
    flags = []
    source = None
    skip = False
    for index, arg in enumerate(args[1:], start=1):
        if skip:
            skip = False
            continue
        if arg in DROP_WITH_VALUE or arg == "-include" and args[index + 1] == header:
            skip = True
            continue
        if arg == "-c":
            source = args[index + 1]
            skip = True
            continue
        if arg in DROP or arg.startswith(("-fsanitize", "-fno-sanitize", "-fpch-")):
            continue
        flags.append(arg)
    return flags, source, header


def gcc_command(gxx, command, folder, shared=None):
    """The unit's syntax check under GCC, reading the precompiled header from the shared folder
    when it holds one for the unit's flags, else from folder (made there the first time)."""
    flags, source, header = gcc_flags(command)
    command = [gxx] + flags
    if header:
        command += ["-include", gcc_header(gxx, header, flags, folder, shared)]
    # GCC takes each file of a unity batch but the first for a header, as the shipped build's
    # own flags say.
    return command + ["-fsyntax-only", "-Wno-subobject-linkage", "-Werror", source]


def units(build_dir):
    chosen = []
    for entry in compile_db.entries(build_dir):
        output = compile_db.output(entry, build_dir)
        if not output.startswith("src/") or "cmake_pch" in entry["file"]:
            continue
        # The application library is built by GCC in ./build as well, as it ships.
        if output.startswith("src/app/CMakeFiles/orv_app.dir/"):
            continue
        # Generated units (moc, rcc) exist once their target is built; a test run builds first.
        if not os.path.exists(entry["file"]):
            continue
        chosen.append(entry)
    chosen.sort(key=lambda entry: entry["file"])
    return chosen


def shared_pch_folder(build_dir):
    return os.path.join(build_dir, "gcc-check-pch")


def make_shared_pchs(gxx, build_dir):
    """Precompiles every set of flags' header afresh into the shared folder, one set a core;
    ctest runs the shards only after this."""
    shared = compile_db.fresh_folder(shared_pch_folder(build_dir))
    # Each header once: the first unit of each set of flags it is keyed by.
    wanted = {}
    for entry in units(build_dir):
        flags, _, header = gcc_flags(entry["command"])
        if header:
            wanted.setdefault(header_key(header, flags), (header, flags))
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        list(pool.map(lambda request: gcc_header(gxx, request[0], request[1], shared),
                      wanted.values()))
    made = sum(1 for name in os.listdir(shared) if name.endswith(".gch"))
    print(f"gcc_syntax_check: {made} precompiled headers made in {shared}")
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[3] == "--make-pch":
        return make_shared_pchs(sys.argv[1], os.path.abspath(sys.argv[2]))
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    gxx, build_dir, shard, shards = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    every = units(build_dir)
    if not every:
        print(f"gcc_syntax_check: no units of the window in {build_dir}", file=sys.stderr)
        return 1
    mine = compile_db.shard(every, shard, shards)
    shared = shared_pch_folder(os.path.abspath(build_dir))
    failed = 0
    with tempfile.TemporaryDirectory(prefix="orv-gcc-check-") as folder:
        for entry in mine:
            command = gcc_command(gxx, entry["command"], folder, shared)
            done = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
            if done.returncode != 0 or done.stderr.strip():
                failed += 1
                print(f"GCC refuses or warns of {entry['file']}:\n{done.stderr}", file=sys.stderr)
    print(f"gcc_syntax_check: {len(mine) - failed} of {len(mine)} units taken")
    return 1 if failed else 0


sys.exit(main())
