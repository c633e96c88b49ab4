# Helpers that give every library, program and test of the project the same settings.

include(OrvLayerCheck)

function(orv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang's -Wall also warns of a member function that hides an overloaded virtual one, which
    # GCC's leaves out: the warnings stay the ones the program is built with.
    target_compile_options(${target} PRIVATE -Wno-overloaded-virtual)
  endif()
  if(ORV_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes every file of a batch but the first for a header, and warns of a class with a
    # member or base from an unnamed namespace as a header's would be: in a .cpp file that is
    # sound. The plain build (asan preset) keeps the warning for the real headers.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Precompiled headers (ORV_PCH): the standard library and GoogleTest for the test programs,
# compiled once by a target that holds them and reused by every test program, all compiled
# with the same flags and macros (the holder links what they link: GTest brings its macros).
# The libraries go without: on top of their unity build a header set of the standard library
# and {fmt} saved a tenth, and at -O2 it moved GCC 12's inlining enough to raise false
# -Warray-bounds warnings on string concatenation.
set(ORV_PCH_STD_HEADERS <algorithm> <functional> <map> <memory> <optional> <set> <stdexcept>
    <string> <string_view> <unordered_map> <utility> <vector>)

# orv_sharded_compile_check(HEADERS_TEST SHARD_PREFIX SCRIPT COMPILER SHARDS FIXTURE): a check
# that compiles every unit of this build's compile database through SCRIPT and COMPILER, in
# SHARDS tests named SHARD_PREFIX_0 ... that ctest spreads over its cores, after the test
# HEADERS_TEST (FIXTURE's set-up) has precompiled once the headers the shards share. A shard may
# take several times its share on a busy machine, so it has twice the test command's limit.
function(orv_sharded_compile_check headers_test shard_prefix script compiler shards fixture)
  add_test(NAME ${headers_test}
           COMMAND ${Python3_EXECUTABLE} ${script} ${compiler} ${PROJECT_BINARY_DIR} --make-pch)
  set_tests_properties(${headers_test} PROPERTIES FIXTURES_SETUP ${fixture} TIMEOUT 600)
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${shard_prefix}_${shard}
             COMMAND ${Python3_EXECUTABLE} ${script} ${compiler} ${PROJECT_BINARY_DIR} ${shard} ${shards})
    set_tests_properties(${shard_prefix}_${shard} PROPERTIES TIMEOUT 1200 FIXTURES_REQUIRED ${fixture})
  endforeach()
endfunction()

# orv_pch_holder_uncached(target): the holder of precompiled headers compiles without the
# compiler cache where clang compiles it. clang's precompiled header names the header by its full
# path and is refused where that path is gone: one from the cache, made in another clone of the
# project, would break every unit that reads it. GCC's is read wherever it lies. (The test
# programs' clang launcher leaves the cache out for the header itself.)
function(orv_pch_holder_uncached target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "")
  endif()
endfunction()

function(orv_precompile_tests target)
  # The shared header is precompiled by the compiler of the tests' code: a folder whose code
  # stays GCC's while the rest is clang's goes without.
  if(NOT ORV_PCH OR ORV_TEST_CODE_GCC)
    return()
  endif()
  if(NOT TARGET orv_test_pch)
    set(source ${PROJECT_BINARY_DIR}/orv_test_pch.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Holds the precompiled headers that the test programs reuse.\n")
    endif()
    add_library(orv_test_pch OBJECT ${source})
    target_link_libraries(orv_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(orv_test_pch PRIVATE
      ${ORV_PCH_STD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    orv_warnings(orv_test_pch)
    orv_pch_holder_uncached(orv_test_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM orv_test_pch)
endfunction()

# orv_test_compiler(): the compiler launcher of the calling folder's targets made after it, which
# compiles their code with clang in the Test build (cmake/clang_test_compile.sh), through the
# compiler cache as before. A macro: the launcher is the folder's own.
option(ORV_TEST_CLANG "In the Test build, compile the test programs' and benchmarks' own code with clang" ON)
macro(orv_test_compiler)
  if(ORV_TEST_CLANG AND CMAKE_BUILD_TYPE STREQUAL "Test" AND NOT ORV_SANITIZE)
    find_program(ORV_TEST_CLANGXX NAMES clang++ clang++-14)
    if(ORV_TEST_CLANGXX)
      set(CMAKE_CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/clang_test_compile.sh
          ${ORV_TEST_CLANGXX} ${ORV_CCACHE_COMMAND} --)
      set(ORV_TEST_CODE_CLANG ON)
    endif()
  endif()
endmacro()

# orv_test_code_stays_gcc(): the calling folder's test code keeps GCC where the rest is clang's:
# the generators of random schemas and rows draw their numbers in calls whose arguments each
# draw, and C++ leaves the order of those to the compiler, so a seed gives other tables under
# clang than under GCC, whose seeds were chosen to meet every kind of key and column.
macro(orv_test_code_stays_gcc)
  if(ORV_TEST_CODE_CLANG)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ORV_CCACHE_COMMAND})
    set(ORV_TEST_CODE_CLANG OFF)
    set(ORV_TEST_CODE_GCC ON)
  endif()
endmacro()

# orv_compile_alone(file...): files of this folder that a unity build compiles on their own,
# because a file-local name of theirs (a helper in an unnamed namespace, a static function)
# meets the same name in a neighbour of the same batch.
function(orv_compile_alone)
  foreach(file ${ARGN})
    if(NOT IS_ABSOLUTE ${file})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "orv_compile_alone: no file ${file}")
    endif()
    set_source_files_properties(${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# orv_add_library(name SOURCES ... DEPS ... [FOLDER folder])
# One library per folder under src/; headers are included by path ("core/base_object.h").
# DEPS names the layers the folder includes, and only those (the layer check holds it to them);
# PRIVATE_DEPS the outside libraries. FOLDER is the folder under src/ whose files the library
# holds, when it is made elsewhere than in that folder's CMakeLists.
function(orv_add_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  orv_warnings(${name})
  orv_record_layer(${name} "${ARG_FOLDER}")
endfunction()

# orv_record_layer(name folder): records the library of a folder under src/ for the layer
# check; an empty folder means the calling folder.
function(orv_record_layer name folder)
  if(NOT folder)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  orv_layer_library(${name} ${folder})
endfunction()

# orv_test_code_sanitizers(): the test code of the calling folder leaves UBSan's checks out
# when ORV_TEST_CODE_UBSAN asks for it (a macro: the options are the folder's own).
macro(orv_test_code_sanitizers)
  if(ORV_SANITIZE AND NOT ORV_TEST_CODE_UBSAN)
    add_compile_options(-fno-sanitize=undefined)
  endif()
endmacro()

# orv_add_gtest(name SOURCES ... DEPS ...)
# Test cases are discovered when ctest runs, so the build does not have to execute them; a whole
# run starts one process a suite, not one a case (see OrvGTestSuites.cmake).
function(orv_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orv_test_support GTest::gtest GTest::gmock)
  orv_warnings(${name})
  orv_precompile_tests(${name})
  set(fixtures "ORV_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
  orv_sanitizer_test_environment()
  orv_discover_gtests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES ENVIRONMENT "${fixtures}")
endfunction()

# orv_add_layer(name SOURCES ... DEPS ...)
# A library of the engine's upper layers. While a folder holds no source yet it is an interface
# library, so the folders above it can already name it.
function(orv_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SOURCES)
    orv_add_library(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    orv_record_layer(${name} "")
  endif()
endfunction()

# orv_add_layer_tests(name DEPS ...)
# The GoogleTest program of one folder under tests/, once it holds a test source.
function(orv_add_layer_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    orv_add_gtest(${name} SOURCES ${sources} DEPS ${ARG_DEPS} GTest::gtest_main)
  endif()
endfunction()
