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
# The engine's programs start faster, but with ctest's own work a test still costs some three
# hundredths of a core, and thousands of their cases take a few milliseconds: per suite as well.
# On a whole run the cases that tests/ctest_costs.txt (the costs a whole run starts from) names
# one by one, the cases of seconds (server round trips, corpus schemas, large files), keep a
# test each, which their suite's test leaves out ("Suite.*-Suite.Case:..."), so that ctest
# spreads them over the cores and one slow case cannot hold up its suite.
#
# AGAIN_UNDER_FONTS registers every test a second time, named "<test>@MinimalFonts", run with
# FONTCONFIG_FILE naming the given fontconfig file: a window test that holds only under one
# machine's fonts fails there. An empty value (the fonts it offers are not installed) registers
# one skipped test that says so. With FONT_SOURCES (the program's test sources), only the suites
# whose tests or fixture look at what a font can move (sizes, places, text widths, clipping,
# layouts, pictures: cmake/font_dependent_suites.py, read as ctest lists the tests) run again.
set(ORV_GTEST_CTEST_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/gtest_ctest_tests.cmake)

# Under the sanitizers every test gets, from ctest itself, the options its reports need, so
# that a bare `ctest --test-dir build-asan-ui` fails and passes as the test command does: a
# UBSan report stops the program (and so fails its test), ASan leaves the system libraries'
# dynamic thread-local blocks alone (with GCC 12's runtime the leak check at a program's end
# could read a stale one: "Tracer caught signal 11"), and the leaks that belong to system
# libraries (tests/sanitizers/lsan.supp) are suppressed. The values go before any the caller
# has set, so that a user's own (later in the list) win.
set(ORV_SANITIZER_TEST_ENVIRONMENT "")
if(ORV_SANITIZE)
  set(ORV_SANITIZER_TEST_ENVIRONMENT
      "ASAN_OPTIONS=string_prepend:intercept_tls_get_addr=0:"
      "UBSAN_OPTIONS=string_prepend:halt_on_error=1:print_stacktrace=1:"
      "LSAN_OPTIONS=string_prepend:suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:")
endif()
# The same as test properties: one ENVIRONMENT_MODIFICATION pair each, which ctest adds up.
set(ORV_SANITIZER_TEST_PROPERTIES "")
foreach(orv_modification IN LISTS ORV_SANITIZER_TEST_ENVIRONMENT)
  list(APPEND ORV_SANITIZER_TEST_PROPERTIES ENVIRONMENT_MODIFICATION "${orv_modification}")
endforeach()

# orv_sanitizer_test_environment(): the tests add_test makes in the calling folder get the
# sanitizers' options once the folder is read (the discovered ones get them as they are
# listed). Once per folder; nothing without the sanitizers.
function(orv_sanitizer_test_environment)
  get_property(done DIRECTORY PROPERTY ORV_SANITIZER_ENVIRONMENT_DEFERRED)
  if(done OR NOT ORV_SANITIZER_TEST_ENVIRONMENT)
    return()
  endif()
  set_property(DIRECTORY PROPERTY ORV_SANITIZER_ENVIRONMENT_DEFERRED TRUE)
  cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL orv_apply_sanitizer_test_environment)
endfunction()

function(orv_apply_sanitizer_test_environment)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${ORV_SANITIZER_TEST_ENVIRONMENT})
  endforeach()
endfunction()

function(orv_discover_gtests target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;AGAIN_UNDER_FONTS" "PROPERTIES;FONT_SOURCES" ${ARGN})
  set(again "")
  if("AGAIN_UNDER_FONTS" IN_LIST ARG_KEYWORDS_MISSING_VALUES OR DEFINED ARG_AGAIN_UNDER_FONTS)
    set(again "set(orv_gtest_again_under_fonts [==[${ARG_AGAIN_UNDER_FONTS}]==])\n")
    if(ARG_FONT_SOURCES)
      find_package(Python3 COMPONENTS Interpreter QUIET)
      string(APPEND again "set(orv_gtest_font_classifier [==[${Python3_EXECUTABLE}]==] "
                          "[==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/font_dependent_suites.py]==])\n"
                          "set(orv_gtest_font_sources [==[${ARG_FONT_SOURCES}]==])\n")
    endif()
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  orv_sanitizer_test_environment()
  # The properties go through as a bracket argument, so values with ';' or '=' keep their form.
  set(properties "")
  foreach(item IN LISTS ARG_PROPERTIES ORV_SANITIZER_TEST_PROPERTIES)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  # The listing runs under the same options as the tests (before any the user has set).
  set(listing "")
  foreach(modification IN LISTS ORV_SANITIZER_TEST_ENVIRONMENT)
    string(REPLACE "=string_prepend:" "=" option "${modification}")
    string(APPEND listing " [==[${option}]==]")
  endforeach()
  file(GENERATE OUTPUT ${base}_ctest.cmake CONTENT
"set(orv_gtest_program [==[$<TARGET_FILE:${target}>]==])
set(orv_gtest_list_options${listing})
set(orv_gtest_target [==[${target}]==])
set(orv_gtest_working_directory [==[${ARG_WORKING_DIRECTORY}]==])
set(orv_gtest_list_file [==[${base}_gtest_list.txt]==])
set(orv_gtest_properties${properties})
unset(orv_gtest_again_under_fonts)
unset(orv_gtest_font_classifier)
unset(orv_gtest_font_sources)
set(orv_gtest_alone_costs [==[${PROJECT_SOURCE_DIR}/tests/ctest_costs.txt]==])
${again}include([==[${ORV_GTEST_CTEST_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_ctest.cmake)
endfunction()
