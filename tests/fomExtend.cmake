# The run-time FOM extension example: its coders without an RTI (HLA 1.3
# build, numeric handles) and the program run as a user runs it (each test in
# its own QV_RTI_DOMAIN), with a federate of the test's own in the binding
# the program is built for.
set(fomextend_dir ${PROJECT_SOURCE_DIR}/examples/hlatests)
if(TARGET qvHLA13)
  vistrel_test(test_fom_extend_coders ${CMAKE_CURRENT_SOURCE_DIR}/fomExtend/test_fom_extend_coders.cpp
    ${fomextend_dir}/fomExtend/fomExtensions.cpp LIBS qvHLA13)
  target_include_directories(test_fom_extend_coders PRIVATE ${fomextend_dir} ${CMAKE_CURRENT_SOURCE_DIR}/hla)
endif()

if(TARGET fomExtend-hla1516)
  vistrel_test(test_fom_extend_programs ${CMAKE_CURRENT_SOURCE_DIR}/fomExtend/test_fom_extend_programs.cpp
    ${fomextend_dir}/fomExtend/fomExtensions.cpp LIBS qvHLA1516 LABELS threads)
  target_include_directories(test_fom_extend_programs PRIVATE ${fomextend_dir} ${CMAKE_CURRENT_SOURCE_DIR}/hla)
  target_compile_definitions(test_fom_extend_programs PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    FOM_EXTEND="$<TARGET_FILE:fomExtend-hla1516>")
  add_dependencies(test_fom_extend_programs fomExtend-hla1516 qvRtiExec)
endif()
