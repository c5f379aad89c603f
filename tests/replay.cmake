# The DIS replay program: its dump reader and pacing, and the program run as a
# user runs it beside the DIS traffic monitor (UDP ports 23800-23899).
vistrel_test(test_replay_reader ${CMAKE_CURRENT_SOURCE_DIR}/replay/test_replay_reader.cpp
  LIBS netdumpReplay qvDIS qv)
