# Configures the layer check's fixture project for one case and checks the outcome:
#   cmake -DCASE=<case> -DEXPECT=<regex or "passes"> -DFIXTURE=<dir> -DWORK=<dir>
#         -DORV_CMAKE_DIR=<dir> -DGENERATOR=<generator> -P layer_check_case.cmake
# A case that should fail must fail the configure with the expected text.
set(binary ${WORK}/${CASE})
file(REMOVE_RECURSE ${binary})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${binary} -G ${GENERATOR} -DORV_LAYER_CASE=${CASE}
          -DORV_CMAKE_DIR=${ORV_CMAKE_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
# CMake wraps a long error message: the expected text is matched with the breaks taken out.
string(REGEX REPLACE "[ \t]*\n[ \t]*" " " flat "${output}")
if(EXPECT STREQUAL "passes")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "case ${CASE}: the configure failed, and should have passed:\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE}: the configure passed, and should have failed with \"${EXPECT}\":\n${output}")
endif()
if(NOT flat MATCHES "${EXPECT}")
  message(FATAL_ERROR "case ${CASE}: the configure failed, but not with \"${EXPECT}\":\n${output}")
endif()
