# Installs the build tree into a scratch prefix, builds two standard
# federates against the installed RTI (standard include and link lines),
# and runs them against each other through the installed hub.
include(${CMAKE_CURRENT_LIST_DIR}/../support/installedProject.cmake)
build_against_installed(-DRTI_PREFIX=${WORK_DIR}/prefix)
foreach(f include/rti1516e/RTI/RTI1516.h include/rti1516/RTI/RTI1516.h include/rti1516_2025/RTI/RTI1516.h
    include/hla13/RTI.hh bin/qvRtiExec bin/qvRtiAdmin lib/librti1516e64.so lib/libfedtime_64.so
    lib/pkgconfig/quorvid-rti1516e.pc share/quorvid/fom/RPR_FOM_v2.0_1516-2010.xml)
  if(NOT EXISTS ${WORK_DIR}/prefix/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# The installed hub, found through the environment; a test domain of its own.
set(ENV{QV_RTI_EXEC} ${WORK_DIR}/prefix/bin/qvRtiExec)
string(MD5 domain "${DOMAIN}")
string(SUBSTRING ${domain} 0 12 domain)
set(ENV{QV_RTI_DOMAIN} "rticonsumer-${domain}")
set(ENV{LD_LIBRARY_PATH} ${WORK_DIR}/prefix/lib)
# Both at once (as a pipeline; each reports on standard error).
execute_process(COMMAND ${WORK_DIR}/build/talker2010 ${FOM} COMMAND ${WORK_DIR}/build/listener13
  RESULTS_VARIABLE rcs OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
message("${out}${err}")
if(NOT rcs STREQUAL "0;0" OR NOT err MATCHES "2010 heard 1.3" OR NOT err MATCHES "1.3 heard 2010")
  message(FATAL_ERROR "the federates did not hear each other: ${rcs}")
endif()
