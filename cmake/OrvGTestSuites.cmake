# orv_discover_gtests(target [WORKING_DIRECTORY dir] [PROPERTIES name value ...])
#
# Registers a GoogleTest program's tests with ctest as the tests start (the build does not run
# them), as gtest_discover_tests does: one ctest test per test case. When the environment has
# ORV_TESTS_BY_SUITE set (the test command's whole run sets it), the program's tests are
# registered one per test suite instead ("Suite.*"), each process running every case of its
# suite. That is for programs whose start costs more than most of their tests: a window test
# program under the sanitizers spends about a third of a second of a core starting (the
# sanitizers' shadow memory, Qt's platform and fonts) for tests that take a tenth of that.
# A narrowed run (ctest -R) keeps one test per case, so a single case can still be picked.
set(ORV_GTEST_CTEST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_ctest_tests.cmake)

function(orv_discover_gtests target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "PROPERTIES" ${ARGN})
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
include([==[${ORV_GTEST_CTEST_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_ctest.cmake)
endfunction()
