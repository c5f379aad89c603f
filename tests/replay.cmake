# The DIS replay program: its dump reader and pacing, and the program run as a
# user runs it beside the DIS traffic monitor (UDP ports 23800-23899).
vistrel_test(test_replay_reader ${CMAKE_CURRENT_SOURCE_DIR}/replay/test_replay_reader.cpp
  LIBS netdumpReplay qvDIS qv)

vistrel_test(test_replay ${CMAKE_CURRENT_SOURCE_DIR}/replay/test_replay.cpp
  LIBS vistrelControlToolkitDIS qvDIS qv)
target_compile_definitions(test_replay PRIVATE
  MONITOR_PROGRAM="$<TARGET_FILE:pduMonitor-dis>" REPLAY_PROGRAM="$<TARGET_FILE:pduReplay-dis>")
add_dependencies(test_replay pduMonitor-dis pduReplay-dis)
