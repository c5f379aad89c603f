# IFF systems, interrogations, replies and aerodromes on HLA: their coding,
# federates of one process, and transponder talk, transponder listen and
# aerodrome listen run as a user runs them (each test in its own
# QV_RTI_DOMAIN).
set(iff_talk_dir ${PROJECT_SOURCE_DIR}/examples/exchange/transponderTalk)
if(TARGET qvHLA1516e)
  vistrel_test(test_hla_iff_coding ${CMAKE_CURRENT_SOURCE_DIR}/hlaIff/test_hla_iff_coding.cpp
    ${iff_talk_dir}/iffTalkSetup.cpp LIBS qvHLA1516e)
  target_include_directories(test_hla_iff_coding PRIVATE ${iff_talk_dir})
endif()

foreach(flavour 13 1516e)
  set(lib qvHLA${flavour})
  if(NOT TARGET ${lib} OR NOT TARGET qvRtiExec)
    continue()
  endif()
  set(t test_hla_iff_objects_${flavour})
  add_executable(${t} ${CMAKE_CURRENT_SOURCE_DIR}/hlaIff/test_hla_iff_objects.cpp ${iff_talk_dir}/iffTalkSetup.cpp)
  target_include_directories(${t} PRIVATE ${iff_talk_dir} ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_compile_definitions(${t} PRIVATE FOM_PATH="${VISTREL_FOM_DIR}")
  target_link_libraries(${t} PRIVATE ${lib} GTest::gtest GTest::gtest_main Threads::Threads)
  add_dependencies(${t} qvRtiExec)
  vistrel_threaded_test(${t})
  gtest_discover_tests(${t} TEST_PREFIX "hlaIff${flavour}." DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS threads)
endforeach()

# The programs. Every one of them must have been built.
set(iff_programs transponderTalk-hla13 transponderTalk-hla1516 transponderTalk-hla1516e transponderTalk-hla4
  transponderListen-hla1516 transponderListen-hla1516e transponderListen-hla4 aerodromeListen-hla1516e
  qvRtiProbe-hla13 qvRtiAdmin qvRtiExec qvHLA1516e)
set(iff_programs_built TRUE)
foreach(p IN LISTS iff_programs)
  if(NOT TARGET ${p})
    set(iff_programs_built FALSE)
  endif()
endforeach()
if(iff_programs_built)
  add_executable(test_hla_iff_programs ${CMAKE_CURRENT_SOURCE_DIR}/hlaIff/test_hla_iff_programs.cpp)
  target_include_directories(test_hla_iff_programs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_compile_definitions(test_hla_iff_programs PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    TALK_13="$<TARGET_FILE:transponderTalk-hla13>"
    TALK_1516="$<TARGET_FILE:transponderTalk-hla1516>"
    TALK_1516E="$<TARGET_FILE:transponderTalk-hla1516e>"
    TALK_4="$<TARGET_FILE:transponderTalk-hla4>"
    LISTEN_1516="$<TARGET_FILE:transponderListen-hla1516>"
    LISTEN_1516E="$<TARGET_FILE:transponderListen-hla1516e>"
    LISTEN_4="$<TARGET_FILE:transponderListen-hla4>"
    AERODROME_LISTEN="$<TARGET_FILE:aerodromeListen-hla1516e>"
    PROBE_13="$<TARGET_FILE:qvRtiProbe-hla13>"
    RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")
  target_link_libraries(test_hla_iff_programs PRIVATE qvHLA1516e GTest::gtest GTest::gtest_main Threads::Threads)
  add_dependencies(test_hla_iff_programs ${iff_programs})
  vistrel_threaded_test(test_hla_iff_programs)
  gtest_discover_tests(test_hla_iff_programs TEST_PREFIX "hlaIff." DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS threads)
endif()
