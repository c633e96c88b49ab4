# Tools that make the build faster and change nothing in what it builds: a compiler cache and a
# faster linker. A missing one costs only time; configuring says which ones this build uses.

find_program(CCACHE_PROGRAM ccache)
option(ORV_CCACHE "Compile through ccache when it is installed" ON)
if(ORV_CCACHE AND CCACHE_PROGRAM)
  # Paths relative to the source tree, so a fresh clone in another folder reuses the cache.
  # Precompiled headers are cached only with the sloppiness below: the header's time stamps
  # and the macros defined in it are not part of what ccache hashes.
  set(ORV_CCACHE_COMMAND env "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER ${ORV_CCACHE_COMMAND})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ORV_CCACHE_COMMAND})
  message(STATUS "orv: compiler cache: ${CCACHE_PROGRAM}")
else()
  message(STATUS "orv: compiler cache: none (install ccache to reuse earlier compiles)")
endif()

# The linker: "auto" takes mold, else lld, else the compiler's own (GNU ld), which is slower on
# programs of this size but links the same program.
set(ORV_LINKER auto CACHE STRING "Linker: auto (mold, then lld, then the default), mold, lld, or default")
set_property(CACHE ORV_LINKER PROPERTY STRINGS auto mold lld default)

include(CheckLinkerFlag)
function(orv_choose_linker)
  if(ORV_LINKER STREQUAL "auto")
    set(candidates mold lld)
  elseif(ORV_LINKER STREQUAL "default")
    set(candidates)
  else()
    set(candidates ${ORV_LINKER})
  endif()
  foreach(linker ${candidates})
    if(linker STREQUAL "mold")
      find_program(ORV_MOLD_PROGRAM mold)
      set(program ${ORV_MOLD_PROGRAM})
    else()
      find_program(ORV_LD_${linker}_PROGRAM ld.${linker})
      set(program ${ORV_LD_${linker}_PROGRAM})
    endif()
    if(NOT program)
      continue()
    endif()
    # The compiler must also know the option; the check is cached per linker.
    check_linker_flag(CXX "-fuse-ld=${linker}" ORV_LINKER_WORKS_${linker})
    if(ORV_LINKER_WORKS_${linker})
      add_link_options("-fuse-ld=${linker}")
      message(STATUS "orv: linker: ${linker} (${program})")
      return()
    endif()
  endforeach()
  if(NOT ORV_LINKER STREQUAL "auto" AND NOT ORV_LINKER STREQUAL "default")
    message(STATUS "orv: linker ${ORV_LINKER} not usable here")
  endif()
  message(STATUS "orv: linker: the compiler's default (install mold or lld for faster links)")
endfunction()
orv_choose_linker()
