# Helpers that give every library, program and test of the project the same settings.

function(orv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Precompiled headers (ORV_PCH): the standard library and {fmt} for every library, the standard
# library and GoogleTest for the test programs (some of which do not link {fmt}). Each set is compiled once, by a target of its own that holds
# it, and reused by all others, which must be compiled with the same flags and macros (the
# holders link what their users link: fmt::fmt defines FMT_SHARED, GTest its own macros).
set(ORV_PCH_STD_HEADERS <algorithm> <functional> <map> <memory> <optional> <set> <stdexcept>
    <string> <string_view> <unordered_map> <utility> <vector>)

function(orv_pch_holder name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  if(TARGET ${name})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Holds the precompiled headers that the other targets reuse.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  orv_warnings(${name})
endfunction()

# orv_precompile(target [TESTS]): the target reuses the precompiled headers of its kind.
function(orv_precompile target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT ORV_PCH)
    return()
  endif()
  if(ARG_TESTS)
    orv_pch_holder(orv_test_pch
      HEADERS ${ORV_PCH_STD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>
      DEPS GTest::gtest GTest::gmock)
    target_precompile_headers(${target} REUSE_FROM orv_test_pch)
  else()
    orv_pch_holder(orv_pch HEADERS ${ORV_PCH_STD_HEADERS} <fmt/format.h> DEPS fmt::fmt)
    target_precompile_headers(${target} REUSE_FROM orv_pch)
  endif()
endfunction()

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

# orv_add_library(name SOURCES ... DEPS ...)
# One library per folder under src/; headers are included by path ("core/base_object.h").
function(orv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  orv_warnings(${name})
  # orv_platform sits below {fmt}: without its macros the shared header would not fit.
  if(NOT name STREQUAL "orv_platform")
    orv_precompile(${name})
  endif()
endfunction()

# orv_add_gtest(name SOURCES ... DEPS ...)
# Test cases are discovered when ctest runs, so the build does not have to execute them.
function(orv_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orv_test_support GTest::gtest GTest::gmock)
  orv_warnings(${name})
  # Test files keep their helpers in unnamed namespaces under short common names (RunCases, Q,
  # ReadText): batched together they clash, so the test programs compile file by file and
  # save their time through the precompiled GoogleTest and standard headers instead.
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  orv_precompile(${name} TESTS)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "ORV_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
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
