# The HLA traffic monitor: its region-recording ambassador per flavour, its
# printing, and the programs run as a user runs them (each test in its own
# QV_RTI_DOMAIN).
set(monitor_fom_path "${VISTREL_FOM_DIR}:${CMAKE_CURRENT_SOURCE_DIR}/hlaMonitor/fom")
foreach(binding hla13 hla1516 hla1516e hla4)
  if(NOT TARGET hlaMonitorParts-${binding})
    continue()
  endif()
  set(t test_ddm_ambassador_${binding})
  add_executable(${t} ${CMAKE_CURRENT_SOURCE_DIR}/hlaMonitor/test_ddm_ambassador.cpp)
  target_link_libraries(${t} PRIVATE hlaMonitorParts-${binding} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${t} PRIVATE FOM_PATH="${monitor_fom_path}")
  add_dependencies(${t} qvRtiExec)
  vistrel_threaded_test(${t})
  gtest_discover_tests(${t} TEST_PREFIX "${binding}." DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
endforeach()

# The programs.
add_executable(test_hla_monitor_programs ${CMAKE_CURRENT_SOURCE_DIR}/hlaMonitor/test_hla_monitor_programs.cpp)
target_include_directories(test_hla_monitor_programs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(test_hla_monitor_programs PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
target_compile_definitions(test_hla_monitor_programs PRIVATE FOM_PATH="${monitor_fom_path}"
  RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")
add_dependencies(test_hla_monitor_programs qvRtiExec qvRtiAdmin)
foreach(p hlaMonitor-hla4:HLA_MONITOR_4 hlaMonitor-hla1516:HLA_MONITOR_1516 hlaMonitor-hla13:HLA_MONITOR_13
          reflectCheck-hla1516:REFLECT_CHECK_1516 interactionCheck-hla4:INTERACTION_CHECK_4
          regionTalk-hla1516:REGION_TALK_1516 regionTalk-hla13:REGION_TALK_13)
  string(REPLACE ":" ";" p ${p})
  list(GET p 0 program)
  list(GET p 1 define)
  if(TARGET ${program})
    target_compile_definitions(test_hla_monitor_programs PRIVATE ${define}="$<TARGET_FILE:${program}>")
    add_dependencies(test_hla_monitor_programs ${program})
  endif()
endforeach()
vistrel_threaded_test(test_hla_monitor_programs)
gtest_discover_tests(test_hla_monitor_programs DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)

# The printing, as golden text.
if(TARGET hlaMonitorParts-hla4)
  add_executable(test_hla_print ${CMAKE_CURRENT_SOURCE_DIR}/hlaMonitor/test_hla_print.cpp)
  target_link_libraries(test_hla_print PRIVATE hlaMonitorParts-hla4 GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_hla_print PRIVATE FOM_PATH="${monitor_fom_path}")
  add_dependencies(test_hla_print qvRtiExec)
  vistrel_threaded_test(test_hla_print)
  gtest_discover_tests(test_hla_print DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
endif()
