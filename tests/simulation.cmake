# The simulation examples: execution containers, the vehicle, the settings,
# and the fleet and launcher programs run as a user runs them (UDP ports
# 24000-24099).
vistrel_test(test_sim_containers ${CMAKE_CURRENT_SOURCE_DIR}/simulation/test_sim_containers.cpp LIBS fleetSimDIS THREADS)
vistrel_test(test_sim_vehicle ${CMAKE_CURRENT_SOURCE_DIR}/simulation/test_sim_vehicle.cpp LIBS fleetSimDIS)
vistrel_test(test_sim_settings ${CMAKE_CURRENT_SOURCE_DIR}/simulation/test_sim_settings.cpp LIBS fleetSimDIS launcherSimDIS)
vistrel_test(test_sim_programs ${CMAKE_CURRENT_SOURCE_DIR}/simulation/test_sim_programs.cpp LIBS qvDIS qv)
target_include_directories(test_sim_programs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/simulation)
target_compile_definitions(test_sim_programs PRIVATE FLEET_PROGRAM="$<TARGET_FILE:flightFleet-dis>"
  LAUNCHER_PROGRAM="$<TARGET_FILE:launcherSim-dis>")
add_dependencies(test_sim_programs flightFleet-dis launcherSim-dis)
vistrel_test(test_sim_fleet ${CMAKE_CURRENT_SOURCE_DIR}/simulation/test_sim_fleet.cpp LIBS fleetSimDIS THREADS)
