# orv_discover_gtests(target [WORKING_DIRECTORY dir] [AGAIN_UNDER_FONTS fonts.conf]
#                     [PROPERTIES name value ...])
#
# Registers a GoogleTest program's tests with ctest as the tests start (the build does not run
# them), as gtest_discover_tests does: one ctest test per test case. When the environment has
# ORV_TESTS_BY_SUITE set (the test command's whole run sets it), the program's tests are
# registered one per test suite instead ("Suite.*"), each process running every case of its
# suite. That is for programs whose start costs more than most of their tests: a window test
# program under the sanitizers spends about a third of a second of a core starting (the
# sanitizers' shadow memory, Qt's platform and fonts) for tests that take a tenth of that.
# A narrowed run (ctest -R) keeps one test per case, so a single case can still be picked.
#
# AGAIN_UNDER_FONTS registers every test a second time, named "<test>@MinimalFonts", run with
# FONTCONFIG_FILE naming the given fontconfig file: a window test that holds only under one
# machine's fonts fails there. An empty value (the fonts it offers are not installed) registers
# one skipped test that says so.
set(ORV_GTEST_CTEST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_ctest_tests.cmake)

function(orv_discover_gtests target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;AGAIN_UNDER_FONTS" "PROPERTIES" ${ARGN})
  set(again "")
  if("AGAIN_UNDER_FONTS" IN_LIST ARG_KEYWORDS_MISSING_VALUES OR DEFINED ARG_AGAIN_UNDER_FONTS)
    set(again "set(orv_gtest_again_under_fonts [==[${ARG_AGAIN_UNDER_FONTS}]==])\n")
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  # The properties go through as a bracket argument, so values with ';' or '=' keep their form.
  set(properties "")
  foreach(item IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  file(GENERATE OUTPUT ${base}_ctest.cmake CONTENT
"set(orv_gtest_program [==[$<TARGET_FILE:${target}>]==])
set(orv_gtest_target [==[${target}]==])
set(orv_gtest_working_directory [==[${ARG_WORKING_DIRECTORY}]==])
set(orv_gtest_list_file [==[${base}_gtest_list.txt]==])
set(orv_gtest_properties${properties})
${again}include([==[${ORV_GTEST_CTEST_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_ctest.cmake)
endfunction()
