# Start-up: settings, configuration files, Kql, the initializer, the exchange
# frame, and a probe program on the DIS binding run as a user runs it.
vistrel_test(test_startup startup/test_startup.cpp LIBS dtExchangeFrame qvutil qv)

add_executable(startupProbe ${CMAKE_CURRENT_SOURCE_DIR}/startup/startupProbe.cpp)
target_link_libraries(startupProbe PRIVATE dtExchangeFrame qvDIS qvutil qv)
vistrel_test(test_startup_programs startup/test_startup_programs.cpp LIBS qv)
target_compile_definitions(test_startup_programs PRIVATE STARTUP_PROBE="$<TARGET_FILE:startupProbe>")
add_dependencies(test_startup_programs startupProbe)
