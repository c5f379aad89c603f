# The HLA binding: coding without an RTI, connections against the stand-in
# RTI in each flavour built, and the encoding examples run as a user runs
# them (each test in its own QV_RTI_DOMAIN).
set(hla_examples ${PROJECT_SOURCE_DIR}/examples/hlatests)
if(TARGET qvHLA13)
  vistrel_test(test_hla_object_coding ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_hla_object_coding.cpp
    ${hla_examples}/reflectCheck/testObject.cpp LIBS qvHLA13)
  target_include_directories(test_hla_object_coding PRIVATE ${hla_examples})
  vistrel_test(test_hla_interaction_coding ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_hla_interaction_coding.cpp
    ${hla_examples}/interactionCheck/testInteraction.cpp LIBS qvHLA13)
  target_include_directories(test_hla_interaction_coding PRIVATE ${hla_examples})
endif()

# Connections in every flavour built.
foreach(flavour 13 1516 1516e 4)
  set(lib qvHLA${flavour})
  if(NOT TARGET ${lib})
    continue()
  endif()
  set(t test_hla_connection_${flavour})
  add_executable(${t} ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_hla_connection.cpp ${hla_examples}/reflectCheck/testObject.cpp)
  target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support ${hla_examples})
  target_compile_definitions(${t} PRIVATE HLA_FLAVOUR="${flavour}" FOM_PATH="${VISTREL_FOM_DIR}:${CMAKE_CURRENT_SOURCE_DIR}/hla/fom"
    RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")
  target_link_libraries(${t} PRIVATE ${lib} GTest::gtest GTest::gtest_main Threads::Threads)
  add_dependencies(${t} qvRtiExec qvRtiAdmin)
  vistrel_threaded_test(${t})
  gtest_discover_tests(${t} TEST_PREFIX "hla${flavour}." DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS threads)
endforeach()

# The interaction class with its own parameter map uses the IEEE 1516 API.
if(TARGET qvHLA4)
  add_executable(test_hla_simple_interaction ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_hla_simple_interaction.cpp
    ${hla_examples}/simpleInteractionCheck/testSimpleInteraction.cpp)
  target_link_libraries(test_hla_simple_interaction PRIVATE qvHLA4 GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(test_hla_simple_interaction PRIVATE ${hla_examples})
  vistrel_threaded_test(test_hla_simple_interaction)
  gtest_discover_tests(test_hla_simple_interaction DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
  target_compile_definitions(test_hla_simple_interaction PRIVATE FOM_PATH="${VISTREL_FOM_DIR}")
  add_dependencies(test_hla_simple_interaction qvRtiExec)
endif()

# The examples as programs.
add_executable(test_hla_programs ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_hla_programs.cpp)
target_include_directories(test_hla_programs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(test_hla_programs PRIVATE qv GTest::gtest GTest::gtest_main Threads::Threads)
vistrel_threaded_test(test_hla_programs)
gtest_discover_tests(test_hla_programs DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
target_compile_definitions(test_hla_programs PRIVATE FOM_DIR="${VISTREL_FOM_DIR}")
foreach(p reflectCheck-hla1516:REFLECT_CHECK_1516 reflectCheck-hla1516e:REFLECT_CHECK_1516E
          interactionCheck-hla4:INTERACTION_CHECK_4 simpleInteractionCheck-hla4:SIMPLE_INTERACTION_CHECK_4)
  string(REPLACE ":" ";" p ${p})
  list(GET p 0 program)
  list(GET p 1 define)
  if(TARGET ${program})
    target_compile_definitions(test_hla_programs PRIVATE ${define}="$<TARGET_FILE:${program}>")
    add_dependencies(test_hla_programs ${program})
  endif()
endforeach()
add_dependencies(test_hla_programs qvRtiExec)

vistrel_test(test_entity_accessors ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_entity_accessors.cpp LIBS qv)
if(TARGET qvHLA13)
  vistrel_test(test_hla_mapper ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_hla_mapper.cpp LIBS qvHLA13)
endif()
vistrel_test(test_dis_list_names ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_dis_list_names.cpp LIBS qvDIS)

# What the entity publisher sends when, against the thresholds, in every
# flavour built.
foreach(flavour 13 1516 1516e 4)
  set(lib qvHLA${flavour})
  if(NOT TARGET ${lib} OR NOT TARGET qvRtiExec)
    continue()
  endif()
  set(t test_hla_thresholds_${flavour})
  add_executable(${t} ${CMAKE_CURRENT_SOURCE_DIR}/hla/test_hla_thresholds.cpp)
  target_compile_definitions(${t} PRIVATE FOM_PATH="${VISTREL_FOM_DIR}")
  target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_link_libraries(${t} PRIVATE ${lib} GTest::gtest GTest::gtest_main Threads::Threads)
  add_dependencies(${t} qvRtiExec)
  vistrel_threaded_test(${t})
  gtest_discover_tests(${t} TEST_PREFIX "hla${flavour}." DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS threads)
endforeach()
