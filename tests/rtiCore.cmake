# The stand-in RTI's core: wire codec, hub, federate client, data distribution
# management (in one thread), and the hub and federates as processes.
set(rti_core_src ${PROJECT_SOURCE_DIR}/platform/rti/core/src)
foreach(t test_rti_wire test_rti_core test_rti_ddm)
  vistrel_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/rti/${t}.cpp LIBS qvrticore)
  target_include_directories(${t} PRIVATE ${rti_core_src})
  target_compile_definitions(${t} PRIVATE RTI_TEST_FOM_DIR="${CMAKE_CURRENT_SOURCE_DIR}/rti/fom")
endforeach()
