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
