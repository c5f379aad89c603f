# IFF, aerodromes and environment objects on DIS (UDP ports 24200-24219), and
# the exchange programs run as a user runs them (ports 24220-24259).
vistrel_test(test_dis_iff test_dis_iff.cpp
  ${PROJECT_SOURCE_DIR}/examples/exchange/transponderTalk/iffTalkSetup.cpp LIBS qvDIS)
target_include_directories(test_dis_iff PRIVATE ${PROJECT_SOURCE_DIR}/examples/exchange/transponderTalk)
vistrel_test(test_dis_environment test_dis_environment.cpp LIBS qvDIS)

vistrel_test(test_exchange_programs ${CMAKE_CURRENT_SOURCE_DIR}/exchange/test_exchange_programs.cpp LIBS qvDIS)
target_compile_definitions(test_exchange_programs PRIVATE
  TRANSPONDER_TALK="$<TARGET_FILE:transponderTalk-dis>"
  TRANSPONDER_LISTEN="$<TARGET_FILE:transponderListen-dis>"
  AERODROME_LISTEN="$<TARGET_FILE:aerodromeListen-dis>"
  WEATHER_LISTEN="$<TARGET_FILE:weatherListen-dis>")
add_dependencies(test_exchange_programs transponderTalk-dis transponderListen-dis aerodromeListen-dis
  weatherListen-dis)

# The Wireshark check also decodes the IFF system transponder talk publishes.
target_sources(test_dis_pcap PRIVATE ${PROJECT_SOURCE_DIR}/examples/exchange/transponderTalk/iffTalkSetup.cpp)
target_include_directories(test_dis_pcap PRIVATE ${PROJECT_SOURCE_DIR}/examples/exchange/transponderTalk)
