# Helpers that give every library, program and test of the project the same settings.

function(orv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# orv_add_library(name SOURCES ... DEPS ...)
# One library per folder under src/; headers are included by path ("core/base_object.h").
function(orv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  orv_warnings(${name})
endfunction()

# orv_add_gtest(name SOURCES ... DEPS ...)
# Test cases are discovered when ctest runs, so the build does not have to execute them.
function(orv_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} orv_test_support GTest::gtest GTest::gmock)
  orv_warnings(${name})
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
