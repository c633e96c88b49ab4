"""What the syntax checks read of a build tree's compile database (compile_commands.json): its
entries, each unit's output file, and a unit's command without the launcher before the compiler.
"""
import json
import os
import re
import shlex

# c++, g++, clang++, with a version (g++-12) or a target (x86_64-linux-gnu-g++) or not.
COMPILER = re.compile(r"^(?:.*-)?(?:c|g|clang)\+\+(?:-[0-9.]+)?$")


def entries(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as file:
        return json.load(file)


def output(entry, build_dir):
    """The unit's object file, relative to the build tree (src/core/CMakeFiles/...)."""
    path = entry.get("output", "")
    if not path:
        parts = shlex.split(entry["command"])
        path = parts[parts.index("-o") + 1] if "-o" in parts else ""
    return os.path.relpath(os.path.join(entry["directory"], path), build_dir)


def compiler_command(command):
    """The unit's command from the compiler on: a launcher (ccache with its environment, the
    test programs' clang launcher) may stand before it."""
    args = shlex.split(command)
    while args and not (COMPILER.match(os.path.basename(args[0])) and "=" not in args[0]):
        args = args[1:]
    return args


def shard(items, index, count):
    """The items whose position in the list is index modulo count."""
    return [item for at, item in enumerate(items) if at % count == index]


def fresh_folder(path):
    """The folder at path, made when missing, with nothing left in it from an earlier run."""
    os.makedirs(path, exist_ok=True)
    for name in os.listdir(path):
        os.remove(os.path.join(path, name))
    return path
