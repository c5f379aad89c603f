# Command-line frame: a probe program run as a user runs it, and unit tests.
add_executable(frameProbe ${CMAKE_CURRENT_SOURCE_DIR}/frame/frameProbe.cpp)
target_link_libraries(frameProbe PRIVATE qvutil dtCmdLine qv)

vistrel_test(test_frame frame/test_frame.cpp LIBS dtCmdLine qvutil qv)
target_compile_definitions(test_frame PRIVATE FRAME_PROBE="$<TARGET_FILE:frameProbe>")
add_dependencies(test_frame frameProbe)
