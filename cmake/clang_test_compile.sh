#!/usr/bin/env bash
# Compiles one unit of the test programs' own code with clang instead of the GCC command CMake
# wrote for it (the compiler launcher of the test folders in the Test build):
#   clang_test_compile.sh CLANGXX [CACHE COMMAND...] -- GCC [ARGUMENT...]
# At -O0, clang compiles a unit of tests (GoogleTest's macros, the fixtures' templates) in about
# half the time GCC takes. The libraries under test stay GCC's, at their own flags: only the
# tests' set-up and assertions change compiler. GCC's options clang lacks are dropped, and the
# precompiled header the test programs share is made and read as clang's own (a GCC one is
# unreadable to clang), under the name CMake gave it.
set -euo pipefail
clangxx=$1
shift
prefix=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  prefix+=("$1")
  shift
done
[ "$#" -gt 1 ] || { echo "clang_test_compile.sh: no compile command after --" >&2; exit 2; }
shift 2 # "--" and GCC itself

args=()
making_pch=
pch_header=
output=
source=
while [ "$#" -gt 0 ]; do
  case $1 in
    -Wno-subobject-linkage | -Winvalid-pch) ;;
    -include)
      # The shared precompiled header: read as clang's own file, which the holder made.
      if [[ $2 == */cmake_pch.hxx ]]; then
        pch_header=$2
      else
        args+=("$1" "$2")
      fi
      shift ;;
    -x)
      [ "$2" = c++-header ] && making_pch=1
      args+=("$1" "$2")
      shift ;;
    -o)
      output=$2
      args+=("$1" "$2")
      shift ;;
    -c)
      source=$2
      shift ;;
    *) args+=("$1") ;;
  esac
  shift
done

# GCC's -Wall leaves out the hiding of an overloaded virtual function, which clang's takes in: the
# warnings stay the ones the libraries are built with.
args+=(-Wno-unknown-warning-option -Wno-overloaded-virtual)
if [ -n "$making_pch" ]; then
  # The holder's unit is an empty file that includes the header: clang compiles the header
  # itself. Templates the header instantiates are instantiated once, here, not in every unit;
  # no time stamp goes in. It is made without the compiler cache: clang's file names the header by
  # its full path and is refused where that path is gone, so one cached in another clone of the
  # project breaks every unit that reads it.
  [ -n "$pch_header" ] || { echo "clang_test_compile.sh: no header for $output" >&2; exit 2; }
  exec "$clangxx" "${args[@]}" -fpch-instantiate-templates -Xclang -fno-pch-timestamp \
    "$pch_header"
fi
if [ -n "$pch_header" ]; then
  args+=(-include-pch "$pch_header.gch")
fi
exec "${prefix[@]}" "$clangxx" "${args[@]}" -c "$source"
