# The HLA builds of the fleet and the launcher run as a user runs them, next
# to a federate of the test or an RTI probe, each test in its own
# QV_RTI_DOMAIN. Fleet and launcher watchers link different HLA flavours, so
# they are two programs.
if(TARGET flightFleet-hla1516)
  vistrel_test(test_simhla_fleet ${CMAKE_CURRENT_SOURCE_DIR}/simHla/test_simhla_fleet.cpp LIBS qvHLA1516 THREADS)
  target_compile_definitions(test_simhla_fleet PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    FLEET_PROGRAM="$<TARGET_FILE:flightFleet-hla1516>" RTI_ADMIN="$<TARGET_FILE:qvRtiAdmin>")
  add_dependencies(test_simhla_fleet flightFleet-hla1516 qvRtiExec qvRtiAdmin)
endif()
if(TARGET launcherSim-hla4 AND TARGET launcherSim-hla1516e)
  vistrel_test(test_simhla_launcher ${CMAKE_CURRENT_SOURCE_DIR}/simHla/test_simhla_launcher.cpp LIBS qvHLA4 THREADS)
  target_compile_definitions(test_simhla_launcher PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    LAUNCHER_HLA4="$<TARGET_FILE:launcherSim-hla4>" LAUNCHER_HLA1516E="$<TARGET_FILE:launcherSim-hla1516e>"
    PROBE_HLA1516E="$<TARGET_FILE:qvRtiProbe-hla1516e>")
  add_dependencies(test_simhla_launcher launcherSim-hla4 launcherSim-hla1516e qvRtiExec qvRtiProbe-hla1516e)
  if(TARGET entityListen-hla4)
    target_compile_definitions(test_simhla_launcher PRIVATE LISTEN_HLA4="$<TARGET_FILE:entityListen-hla4>")
    add_dependencies(test_simhla_launcher entityListen-hla4)
  endif()
endif()

# The straight-flying fleet's Spatial updates against its DIS build's Entity
# State PDUs (UDP port 24045).
if(TARGET flightFleet-hla1516 AND TARGET flightFleet-dis)
  vistrel_test(test_simhla_thresholds ${CMAKE_CURRENT_SOURCE_DIR}/simHla/test_simhla_thresholds.cpp LIBS qvHLA1516 THREADS)
  target_compile_definitions(test_simhla_thresholds PRIVATE FOM_DIR="${VISTREL_FOM_DIR}"
    FLEET_PROGRAM="$<TARGET_FILE:flightFleet-hla1516>" DIS_FLEET_PROGRAM="$<TARGET_FILE:flightFleet-dis>")
  add_dependencies(test_simhla_thresholds flightFleet-hla1516 flightFleet-dis qvRtiExec)
endif()
