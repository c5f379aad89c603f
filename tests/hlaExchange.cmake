# The HLA exchange programs (talk, listen, set-data) run as a user runs
# them, each test in its own QV_RTI_DOMAIN, and the coding of what they
# exchange (set-data datums, radio signals, transmitters, environment
# processes) without an RTI.
if(TARGET qvHLA1516)
  vistrel_test(test_hla_exchange_coding ${CMAKE_CURRENT_SOURCE_DIR}/hlaExchange/test_hla_exchange_coding.cpp
    LIBS qvHLA1516)
endif()

if(TARGET entityTalk-hla4 AND TARGET entityListen-hla4 AND TARGET setDataDemo-hla1516)
  add_executable(test_hla_exchange_programs ${CMAKE_CURRENT_SOURCE_DIR}/hlaExchange/test_hla_exchange_programs.cpp)
  target_include_directories(test_hla_exchange_programs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support
    ${CMAKE_CURRENT_SOURCE_DIR}/hla)
  target_link_libraries(test_hla_exchange_programs PRIVATE qvHLA1516 GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_hla_exchange_programs PRIVATE
    FOM_DIR="${VISTREL_FOM_DIR}"
    RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>"
    TALK_HLA4="$<TARGET_FILE:entityTalk-hla4>"
    LISTEN_HLA4="$<TARGET_FILE:entityListen-hla4>"
    SET_DATA_HLA1516="$<TARGET_FILE:setDataDemo-hla1516>")
  add_dependencies(test_hla_exchange_programs qvRtiExec qvRtiAdmin entityTalk-hla4 entityListen-hla4
    setDataDemo-hla1516)
  foreach(p entityTalk-hla13:TALK_HLA13 entityTalk-hla1516e:TALK_HLA1516E
            qvRtiProbe-hla13:PROBE_HLA13 qvRtiProbe-hla1516e:PROBE_HLA1516E)
    string(REPLACE ":" ";" p ${p})
    list(GET p 0 program)
    list(GET p 1 define)
    if(TARGET ${program})
      target_compile_definitions(test_hla_exchange_programs PRIVATE ${define}="$<TARGET_FILE:${program}>")
      add_dependencies(test_hla_exchange_programs ${program})
    endif()
  endforeach()
  vistrel_threaded_test(test_hla_exchange_programs)
  gtest_discover_tests(test_hla_exchange_programs DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
endif()
