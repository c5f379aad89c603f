# The DIS traffic monitor run as a user runs it (UDP ports 23300-23399).
vistrel_test(test_monitor ${CMAKE_CURRENT_SOURCE_DIR}/monitor/test_monitor.cpp
  LIBS vistrelControlToolkitDIS qvDIS qv)
target_compile_definitions(test_monitor PRIVATE MONITOR_PROGRAM="$<TARGET_FILE:pduMonitor-dis>")
add_dependencies(test_monitor pduMonitor-dis)
