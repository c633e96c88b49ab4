# Read by ctest as it starts (see OrvGTestSuites.cmake): lists a GoogleTest program's tests
# and adds them, one per case, or one per suite when ORV_TESTS_BY_SUITE is set. Set by the
# including file: orv_gtest_program, orv_gtest_target, orv_gtest_working_directory,
# orv_gtest_list_file, orv_gtest_properties, orv_gtest_list_options (the sanitizers' options the
# listing runs under, empty without them), and where the tests also run under a second font
# configuration, orv_gtest_again_under_fonts (its fontconfig file, or empty when it is missing).

if(NOT EXISTS "${orv_gtest_program}")
  # As gtest_discover_tests does: a program not built is a failing test, not a silent gap.
  add_test("${orv_gtest_target}_NOT_BUILT" "${orv_gtest_target}_NOT_BUILT")
  return()
endif()

# The list is kept beside the program and read again only when the program changed: a
# sanitizer build's program takes a while to start.
set(orv_gtest_stale TRUE)
if(EXISTS "${orv_gtest_list_file}" AND NOT "${orv_gtest_program}" IS_NEWER_THAN "${orv_gtest_list_file}")
  set(orv_gtest_stale FALSE)
endif()
if(orv_gtest_stale)
  # The window's programs make their QApplication before they list their tests. A sanitizer
  # build's program lists them under its tests' options (orv_gtest_list_options, "NAME=value:"),
  # the user's own after them.
  set(orv_gtest_list_environment "")
  foreach(orv_gtest_option IN LISTS orv_gtest_list_options)
    string(REGEX MATCH "^[^=]+" orv_gtest_option_name "${orv_gtest_option}")
    list(APPEND orv_gtest_list_environment "${orv_gtest_option}$ENV{${orv_gtest_option_name}}")
  endforeach()
  execute_process(
    COMMAND env ${orv_gtest_list_environment} QT_QPA_PLATFORM=offscreen "${orv_gtest_program}" --gtest_list_tests
    WORKING_DIRECTORY "${orv_gtest_working_directory}"
    TIMEOUT 120
    RESULT_VARIABLE orv_gtest_result
    OUTPUT_VARIABLE orv_gtest_output
    ERROR_VARIABLE orv_gtest_errors)
  if(NOT orv_gtest_result EQUAL 0)
    # A program that cannot list its tests fails as a test of its own, which shows why.
    add_test("${orv_gtest_target}_CANNOT_LIST" "${orv_gtest_program}" --gtest_list_tests)
    set_tests_properties("${orv_gtest_target}_CANNOT_LIST" PROPERTIES
      WORKING_DIRECTORY "${orv_gtest_working_directory}" ${orv_gtest_properties})
    return()
  endif()
  # Through a name of this ctest's own: two ctest runs of one tree may list at once.
  # (string(RANDOM) is seeded by the second alone: the microseconds tell two runs apart.)
  string(TIMESTAMP orv_gtest_now "%s%f")
  string(RANDOM LENGTH 8 orv_gtest_own)
  string(APPEND orv_gtest_own "${orv_gtest_now}")
  file(WRITE "${orv_gtest_list_file}.${orv_gtest_own}.tmp" "${orv_gtest_output}")
  file(RENAME "${orv_gtest_list_file}.${orv_gtest_own}.tmp" "${orv_gtest_list_file}")
endif()

file(STRINGS "${orv_gtest_list_file}" orv_gtest_lines)
set(orv_gtest_by_suite FALSE)
if(DEFINED ENV{ORV_TESTS_BY_SUITE} AND NOT "$ENV{ORV_TESTS_BY_SUITE}" STREQUAL "")
  set(orv_gtest_by_suite TRUE)
endif()
set(orv_gtest_again FALSE)
if(DEFINED orv_gtest_again_under_fonts)
  if(orv_gtest_again_under_fonts STREQUAL "" OR NOT EXISTS "${orv_gtest_again_under_fonts}")
    # The machine lacks the fonts of the second configuration: one test says so, skipped.
    add_test("${orv_gtest_target}@MinimalFonts" sh -c
             "echo 'skipped: the minimal font configuration needs DejaVu (fonts-dejavu-core: bash scripts/setup)'; exit 77")
    set_tests_properties("${orv_gtest_target}@MinimalFonts" PROPERTIES SKIP_RETURN_CODE 77)
  else()
    set(orv_gtest_again TRUE)
  endif()
endif()
# The suites that run again: every one, or those the classifier finds font-dependent.
set(orv_gtest_again_all TRUE)
if(orv_gtest_again AND DEFINED orv_gtest_font_classifier)
  list(GET orv_gtest_font_classifier 0 orv_gtest_python)
  list(GET orv_gtest_font_classifier 1 orv_gtest_classifier)
  execute_process(
    COMMAND "${orv_gtest_python}" "${orv_gtest_classifier}" ${orv_gtest_font_sources}
    RESULT_VARIABLE orv_gtest_result
    OUTPUT_VARIABLE orv_gtest_font_suites)
  if(orv_gtest_result EQUAL 0)
    # (string(REPLACE), not list(TRANSFORM): ctest reads this without the project's policies,
    # and without the trailing line break, which would leave an empty element.)
    string(STRIP "${orv_gtest_font_suites}" orv_gtest_font_suites)
    string(REPLACE "\n" ";" orv_gtest_font_suites "${orv_gtest_font_suites}")
    set(orv_gtest_again_all FALSE)
  endif()
endif()
# On a whole run the cases that take seconds of their own (those named one by one in the costs
# a whole run starts from, tests/ctest_costs.txt: the server round trips, the corpus schemas)
# still run as tests of their own, so that ctest spreads them over the cores and one slow case
# cannot hold up its suite; their suite's test leaves them out ("Suite.*-Suite.Case:...").
# Read once a ctest run: every program's listing file is read in one scope.
if(orv_gtest_by_suite AND DEFINED orv_gtest_alone_costs AND NOT DEFINED orv_gtest_alone_cases)
  set(orv_gtest_alone_cases "")
  if(EXISTS "${orv_gtest_alone_costs}")
    file(STRINGS "${orv_gtest_alone_costs}" orv_gtest_cost_lines)
    foreach(orv_gtest_cost_line IN LISTS orv_gtest_cost_lines)
      # "Suite.Case runs seconds"; a suite's own line ("Suite.*") and the other tests are not cases.
      if(orv_gtest_cost_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*\\.[A-Za-z_][A-Za-z0-9_/]*) ")
        list(APPEND orv_gtest_alone_cases "${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
endif()

# Registers one test (orv_gtest_name, running orv_gtest_filter), and again under the minimal
# fonts when its suite (orv_gtest_suite) is one that runs there.
macro(orv_gtest_add_one)
  add_test("${orv_gtest_name}" "${orv_gtest_program}" "--gtest_filter=${orv_gtest_filter}")
  set_tests_properties("${orv_gtest_name}" PROPERTIES
    WORKING_DIRECTORY "${orv_gtest_working_directory}" ${orv_gtest_properties})
  if(NOT orv_gtest_by_suite OR orv_gtest_one_case)
    # A case that skips itself (no test server, a tool missing) shows as skipped, as
    # gtest_discover_tests has it; a suite's test passes when its other cases do.
    set_tests_properties("${orv_gtest_name}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
  if(orv_gtest_disabled)
    set_tests_properties("${orv_gtest_name}" PROPERTIES DISABLED TRUE)
  endif()
  set(orv_gtest_again_this ${orv_gtest_again})
  if(orv_gtest_again AND NOT orv_gtest_again_all)
    # A parameterised suite is listed as "Prefix/Suite", a typed one as "Suite/0": the part
    # that names the suite in its source decides.
    string(REPLACE "/" ";" orv_gtest_suite_parts "${orv_gtest_suite}")
    set(orv_gtest_again_this FALSE)
    foreach(orv_gtest_part IN LISTS orv_gtest_suite_parts)
      list(FIND orv_gtest_font_suites "${orv_gtest_part}" orv_gtest_at)
      if(NOT orv_gtest_at EQUAL -1)
        set(orv_gtest_again_this TRUE)
      endif()
    endforeach()
  endif()
  if(orv_gtest_again_this)
    add_test("${orv_gtest_name}@MinimalFonts" env "FONTCONFIG_FILE=${orv_gtest_again_under_fonts}"
             "${orv_gtest_program}" "--gtest_filter=${orv_gtest_filter}")
    set_tests_properties("${orv_gtest_name}@MinimalFonts" PROPERTIES
      WORKING_DIRECTORY "${orv_gtest_working_directory}" ${orv_gtest_properties})
    if(orv_gtest_disabled)
      set_tests_properties("${orv_gtest_name}@MinimalFonts" PROPERTIES DISABLED TRUE)
    endif()
  endif()
endmacro()

# Registers the test of the suite read so far (orv_gtest_suite): every enabled case of it but
# those registered alone. None when it has no other case.
macro(orv_gtest_add_suite)
  if(orv_gtest_suite AND orv_gtest_suite_grouped)
    set(orv_gtest_name "${orv_gtest_suite}.*")
    set(orv_gtest_filter "${orv_gtest_suite}.*")
    if(orv_gtest_suite_alone)
      string(REPLACE ";" ":" orv_gtest_suite_alone "${orv_gtest_suite_alone}")
      string(APPEND orv_gtest_filter "-${orv_gtest_suite_alone}")
    endif()
    set(orv_gtest_disabled FALSE)
    set(orv_gtest_one_case FALSE)
    orv_gtest_add_one()
  endif()
  set(orv_gtest_suite_grouped FALSE)
  set(orv_gtest_suite_alone "")
endmacro()

set(orv_gtest_suite "")
set(orv_gtest_suite_grouped FALSE)
set(orv_gtest_suite_alone "")
foreach(orv_gtest_line IN LISTS orv_gtest_lines)
  # "Suite." or "Suite.  # TypeParam = ..." starts a suite; "  Case" or "  Case  # GetParam() = ..."
  # is one of its cases. Anything else (a program's own start-up line) is not a test.
  if(orv_gtest_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
    set(orv_gtest_next_suite "${CMAKE_MATCH_1}")
    if(orv_gtest_by_suite)
      orv_gtest_add_suite()
    endif()
    set(orv_gtest_suite "${orv_gtest_next_suite}")
    continue()
  endif()
  if(NOT orv_gtest_suite OR NOT orv_gtest_line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( .*)?$")
    continue()
  endif()
  set(orv_gtest_case "${CMAKE_MATCH_1}")
  set(orv_gtest_disabled FALSE)
  if(orv_gtest_suite MATCHES "^(.*/)?DISABLED_" OR orv_gtest_case MATCHES "^DISABLED_")
    set(orv_gtest_disabled TRUE)
  endif()
  set(orv_gtest_name "${orv_gtest_suite}.${orv_gtest_case}")
  set(orv_gtest_filter "${orv_gtest_name}")
  set(orv_gtest_one_case TRUE)
  if(orv_gtest_by_suite)
    # GoogleTest leaves a suite's disabled cases out of its test.
    if(orv_gtest_disabled)
      continue()
    endif()
    # (list(FIND), not IN_LIST: ctest reads this without the project's policies.)
    list(FIND orv_gtest_alone_cases "${orv_gtest_name}" orv_gtest_at)
    if(orv_gtest_at EQUAL -1)
      set(orv_gtest_suite_grouped TRUE)
      continue()
    endif()
    list(APPEND orv_gtest_suite_alone "${orv_gtest_name}")
  endif()
  orv_gtest_add_one()
endforeach()
if(orv_gtest_by_suite)
  orv_gtest_add_suite()
endif()
# Every program's listing file is read in one scope: what this one set must not reach the next
# (a program without a second font configuration would run under it too).
unset(orv_gtest_again_under_fonts)
unset(orv_gtest_font_classifier)
unset(orv_gtest_font_sources)
unset(orv_gtest_font_suites)
