# The RPR mapping, the hyperspace class library and the region programs.
if(TARGET qvHLA1516)
  vistrel_test(test_rpr_coding ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_coding.cpp LIBS qvHLA1516)
endif()

# The region programs with federates of the test's own (each test in its
# own QV_RTI_DOMAIN; they start processes: labelled threads).
set(rpr_regions_13 HYPERSPACE_TALK=hyperspaceTalk-hla13 REGION_TALK_13=regionTalk-hla13)
set(rpr_regions_1516 REGION_TALK_1516=regionTalk-hla1516 REGION_LISTEN=regionListen-hla1516)
foreach(flavour 13 1516)
  set(lib qvHLA${flavour})
  if(NOT TARGET ${lib} OR NOT TARGET qvRtiExec)
    continue()
  endif()
  set(t test_rpr_regions_${flavour})
  add_executable(${t} ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_regions.cpp)
  target_include_directories(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_compile_definitions(${t} PRIVATE FOM_PATH="${VISTREL_FOM_DIR}")
  foreach(def IN LISTS rpr_regions_${flavour})
    string(REPLACE "=" ";" kv ${def})
    list(GET kv 0 key)
    list(GET kv 1 prog)
    target_compile_definitions(${t} PRIVATE ${key}="$<TARGET_FILE:${prog}>")
    add_dependencies(${t} ${prog})
  endforeach()
  target_link_libraries(${t} PRIVATE ${lib} GTest::gtest GTest::gtest_main Threads::Threads)
  add_dependencies(${t} qvRtiExec)
  vistrel_threaded_test(${t})
  gtest_discover_tests(${t} TEST_PREFIX "rpr${flavour}." DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS threads)
endforeach()

# An HLA 1.3 region talker and an IEEE 1516 region listener in one
# federation, either starting it: the FED and XML models meet.
if(TARGET regionTalk-hla13 AND TARGET regionListen-hla1516 AND TARGET qvRtiExec)
  vistrel_test(test_rpr_regions_mixed ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_regions_mixed.cpp LABELS threads)
  add_dependencies(test_rpr_regions_mixed regionTalk-hla13 regionListen-hla1516 qvRtiExec)
  target_compile_definitions(test_rpr_regions_mixed PRIVATE FOM_PATH="${VISTREL_FOM_DIR}"
    REGION_TALK_13="$<TARGET_FILE:regionTalk-hla13>" REGION_LISTEN="$<TARGET_FILE:regionListen-hla1516>")
endif()

# Entities, emitters, fire and detonation between federates of one process.
foreach(flavour 13 1516 1516e 4)
  set(lib qvHLA${flavour})
  if(NOT TARGET ${lib} OR NOT TARGET qvRtiExec)
    continue()
  endif()
  set(t test_rpr_objects_${flavour})
  add_executable(${t} ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_objects.cpp)
  target_compile_definitions(${t} PRIVATE FOM_PATH="${VISTREL_FOM_DIR}")
  target_link_libraries(${t} PRIVATE ${lib} GTest::gtest GTest::gtest_main Threads::Threads)
  add_dependencies(${t} qvRtiExec)
  vistrel_threaded_test(${t})
  gtest_discover_tests(${t} TEST_PREFIX "rpr${flavour}." DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 300 LABELS threads)
endforeach()

if(TARGET hyperspaceDimensions13)
  vistrel_test(test_hyperspace_dimensions ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_hyperspace_dimensions.cpp
    LIBS hyperspaceDimensions13)
endif()

if(TARGET qvrticore)
  vistrel_test(test_rpr_fom ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_fom.cpp LIBS qvrticore)
  target_compile_definitions(test_rpr_fom PRIVATE FOM_DIR="${VISTREL_FOM_DIR}")
endif()

# A federate written from the standard's datatype tables against our
# mapping (IEEE 1516-2010 API), with our RPR file and, when the folder of the
# standard's reference modules is given (VISTREL_RPR_REFERENCE), with the
# standard's own merged module in its place.
if(TARGET qvHLA1516e AND TARGET qvRtiExec)
  set(rpr_std_runs ours "${VISTREL_FOM_DIR}")
  if(VISTREL_RPR_REFERENCE)
    list(APPEND rpr_std_runs reference "${VISTREL_RPR_REFERENCE}:${VISTREL_FOM_DIR}")
  endif()
  while(rpr_std_runs)
    list(POP_FRONT rpr_std_runs name path)
    set(t test_rpr_standard_federate_${name})
    add_executable(${t} ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_standard_federate.cpp)
    target_compile_definitions(${t} PRIVATE FOM_PATH="${path}")
    target_link_libraries(${t} PRIVATE qvHLA1516e GTest::gtest GTest::gtest_main Threads::Threads)
    add_dependencies(${t} qvRtiExec)
    vistrel_threaded_test(${t})
    gtest_discover_tests(${t} TEST_PREFIX "rprstd.${name}." DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT 300 LABELS threads)
  endwhile()
endif()

# The standard's own merged module: our RPR file declares a subset of it,
# exactly as it declares it.
if(VISTREL_RPR_REFERENCE AND TARGET qvrticore)
  find_package(tinyxml2 REQUIRED)
  vistrel_test(test_rpr_reference ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_reference.cpp
    LIBS qvrticore tinyxml2::tinyxml2)
  target_compile_definitions(test_rpr_reference PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    REFERENCE_DIR="${VISTREL_RPR_REFERENCE}")
endif()

# Our programs with the standard's own merged module in place of our RPR file.
if(VISTREL_RPR_REFERENCE AND TARGET hlaMonitor-hla4 AND TARGET entityTalk-hla1516e
   AND TARGET transponderTalk-hla1516e AND TARGET transponderListen-hla1516e AND TARGET qvRtiExec)
  add_executable(test_rpr_reference_programs ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_reference_programs.cpp)
  target_include_directories(test_rpr_reference_programs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_link_libraries(test_rpr_reference_programs PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_rpr_reference_programs PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    REFERENCE_DIR="${VISTREL_RPR_REFERENCE}"
    HLA_MONITOR_4="$<TARGET_FILE:hlaMonitor-hla4>" TALK_HLA1516E="$<TARGET_FILE:entityTalk-hla1516e>"
    IFF_TALK_1516E="$<TARGET_FILE:transponderTalk-hla1516e>"
    IFF_LISTEN_1516E="$<TARGET_FILE:transponderListen-hla1516e>")
  add_dependencies(test_rpr_reference_programs qvRtiExec hlaMonitor-hla4 entityTalk-hla1516e
    transponderTalk-hla1516e transponderListen-hla1516e)
  vistrel_threaded_test(test_rpr_reference_programs)
  gtest_discover_tests(test_rpr_reference_programs DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300 LABELS threads)
endif()
