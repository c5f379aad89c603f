# For the run.cmake of a project outside the tree: installs the build tree
# (BUILD_DIR) into WORK_DIR/prefix, then configures and builds SOURCE_DIR in
# WORK_DIR/build with the test build's compiler and flags (sanitizers too)
# and the extra arguments given.
function(build_against_installed)
  file(REMOVE_RECURSE ${WORK_DIR})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
    RESULT_VARIABLE rc OUTPUT_QUIET)
  if(rc)
    message(FATAL_ERROR "install failed: ${rc}")
  endif()
  set(flags "${CXX_FLAGS}")
  if(SANITIZE)
    set(flags "${flags} -fsanitize=address,undefined")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build ${ARGN}
    "-DCMAKE_CXX_FLAGS=${flags}" -DCMAKE_CXX_COMPILER=${CXX_COMPILER} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "consumer configure failed: ${rc}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "consumer build failed: ${rc}")
  endif()
endfunction()
