# The four RTI API facades: their value types, errors and callbacks in one
# process (with the hub as its own process), and the probe programs across
# processes. They start hub processes: labelled threads.
if(TARGET qvRtiExec AND TARGET qvRtiAdmin)
  function(rti_api_test name source)
    cmake_parse_arguments(T "" "PREFIX" "LIBS" ${ARGN})
    add_executable(${name} ${source})
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
    target_compile_definitions(${name} PRIVATE
      RTI_FOM_DIR="${CMAKE_CURRENT_SOURCE_DIR}/rti/facadeFoms"
      RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")
    add_dependencies(${name} qvRtiExec qvRtiAdmin)
    vistrel_threaded_test(${name})
    gtest_discover_tests(${name} TEST_PREFIX "${T_PREFIX}" DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
  endfunction()

  rti_api_test(test_rti_facade13 ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_facade13.cpp LIBS RTI-NG_64 fedtime_64)
  rti_api_test(test_rti_facade1516 ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_facade1516.cpp
    LIBS rti1516_64 fedtime1516_64)
  rti_api_test(test_rti_facade1516e ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_facade1516e.cpp
    LIBS rti1516e64 fedtime1516e64)
  rti_api_test(test_rti_facade2025 ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_facade2025.cpp
    LIBS rti1516_2025gcc8 fedtime1516_2025gcc8)

  # The standard's rules, one source per IEEE 1516 flavour.
  foreach(entry "2000:rti1516_64:fedtime1516_64" "2010:rti1516e64:fedtime1516e64"
                "2025:rti1516_2025gcc8:fedtime1516_2025gcc8")
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 year)
    list(GET parts 1 rti)
    list(GET parts 2 fedtime)
    rti_api_test(test_rti_standard_rules${year} ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_standard_rules.cpp
      PREFIX "${year}." LIBS ${rti} ${fedtime})
    target_compile_definitions(test_rti_standard_rules${year} PRIVATE RULES_${year})
    add_library(rti_standard_headers${year} OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/rti/standardHeaders.cpp)
    target_link_libraries(rti_standard_headers${year} PRIVATE ${rti})
  endforeach()

  rti_api_test(test_rti_facade_probes ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_facade_probes.cpp)
  target_compile_definitions(test_rti_facade_probes PRIVATE
    PROBE_HLA13="$<TARGET_FILE:qvRtiProbe-hla13>"
    PROBE_HLA1516="$<TARGET_FILE:qvRtiProbe-hla1516>"
    PROBE_HLA1516E="$<TARGET_FILE:qvRtiProbe-hla1516e>"
    PROBE_HLA4="$<TARGET_FILE:qvRtiProbe-hla4>")
  add_dependencies(test_rti_facade_probes qvRtiProbe-hla13 qvRtiProbe-hla1516 qvRtiProbe-hla1516e qvRtiProbe-hla4)
endif()
