# The stand-in RTI's core: wire codec, hub, federate client, data distribution
# management (in one thread), and the hub and federates as processes.
set(rti_core_src ${PROJECT_SOURCE_DIR}/platform/rti/core/src)
foreach(t test_rti_wire test_rti_core test_rti_ddm)
  vistrel_test(${t} ${CMAKE_CURRENT_SOURCE_DIR}/rti/${t}.cpp LIBS qvrticore)
  target_include_directories(${t} PRIVATE ${rti_core_src})
  target_compile_definitions(${t} PRIVATE RTI_TEST_FOM_DIR="${CMAKE_CURRENT_SOURCE_DIR}/rti/fom")
endforeach()

# Hub and federates as processes: a core-level federate program, the hub and
# the admin tool.
add_executable(rtiCoreProbe ${CMAKE_CURRENT_SOURCE_DIR}/rti/rtiCoreProbe.cpp)
target_link_libraries(rtiCoreProbe PRIVATE qvrticore)
vistrel_test(test_rti_process ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_process.cpp LIBS qvrticore LABELS threads)
add_dependencies(test_rti_process rtiCoreProbe qvRtiExec qvRtiAdmin)
target_compile_definitions(test_rti_process PRIVATE
  RTI_TEST_FOM_DIR="${CMAKE_CURRENT_SOURCE_DIR}/rti/fom"
  RTI_PROBE="$<TARGET_FILE:rtiCoreProbe>"
  RTI_HUB="$<TARGET_FILE:qvRtiExec>"
  RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")

# The hub against raw clients that send what no federate library would.
vistrel_test(test_rti_hub_attacks ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_hub_attacks.cpp LIBS qvrticore)
add_dependencies(test_rti_hub_attacks rtiCoreProbe qvRtiExec qvRtiAdmin)
target_include_directories(test_rti_hub_attacks PRIVATE ${rti_core_src})
target_compile_definitions(test_rti_hub_attacks PRIVATE
  RTI_TEST_FOM_DIR="${CMAKE_CURRENT_SOURCE_DIR}/rti/fom"
  RTI_PROBE="$<TARGET_FILE:rtiCoreProbe>"
  RTI_HUB="$<TARGET_FILE:qvRtiExec>"
  RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")

# The hub with the API flavours' probe programs.
if(TARGET qvRtiProbe-hla13 AND TARGET qvRtiProbe-hla4)
  vistrel_test(test_rti_core_probes ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_core_probes.cpp LABELS threads)
  add_dependencies(test_rti_core_probes qvRtiExec
    qvRtiProbe-hla13 qvRtiProbe-hla1516 qvRtiProbe-hla1516e qvRtiProbe-hla4)
  target_compile_definitions(test_rti_core_probes PRIVATE
    RTI_FOM_DIR="${CMAKE_CURRENT_SOURCE_DIR}/rti/facadeFoms"
    PROBE_HLA13="$<TARGET_FILE:qvRtiProbe-hla13>"
    PROBE_HLA1516="$<TARGET_FILE:qvRtiProbe-hla1516>"
    PROBE_HLA1516E="$<TARGET_FILE:qvRtiProbe-hla1516e>"
    PROBE_HLA4="$<TARGET_FILE:qvRtiProbe-hla4>")
endif()
