# Installs the build tree into a scratch prefix, then configures, builds and
# runs a consumer project against it.
include(${CMAKE_CURRENT_LIST_DIR}/../support/installedProject.cmake)
build_against_installed(-DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
# It sends to a loopback port of this test's own.
execute_process(COMMAND ${WORK_DIR}/build/consumer 24540 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(rc OR NOT out MATCHES "caught: .*vdc object not found" OR NOT out MATCHES "sent")
  message(FATAL_ERROR "consumer run failed: ${rc}")
endif()
