# The HLA programs on their failure paths, run as a user runs them: an RTI
# service that fails, a FOM without what they need, the hub killed under
# them, and a start from the build tree with an empty environment (each test
# in its own QV_RTI_DOMAIN; they start processes: labelled threads).
if(TARGET qvRtiExec AND TARGET qvRtiAdmin)
  add_executable(test_hla_fail_paths ${CMAKE_CURRENT_SOURCE_DIR}/failPaths/test_hla_fail_paths.cpp)
  target_include_directories(test_hla_fail_paths PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_link_libraries(test_hla_fail_paths PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_hla_fail_paths PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    RTI_HUB="$<TARGET_FILE:qvRtiExec>" RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")
  add_dependencies(test_hla_fail_paths qvRtiExec qvRtiAdmin)
  foreach(p regionTalk-hla1516:REGION_TALK_1516 regionTalk-hla13:REGION_TALK_13
            regionListen-hla1516:REGION_LISTEN hyperspaceTalk-hla13:HYPERSPACE_TALK
            hlaMonitor-hla1516:HLA_MONITOR_1516 hlaMonitor-hla13:HLA_MONITOR_13)
    string(REPLACE ":" ";" p ${p})
    list(GET p 0 program)
    list(GET p 1 define)
    if(TARGET ${program})
      target_compile_definitions(test_hla_fail_paths PRIVATE ${define}="$<TARGET_FILE:${program}>")
      add_dependencies(test_hla_fail_paths ${program})
    endif()
  endforeach()
  vistrel_threaded_test(test_hla_fail_paths)
  gtest_discover_tests(test_hla_fail_paths DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
endif()
