# IFF, aerodromes and environment objects on DIS (UDP ports 24200-24219), and
# the exchange programs run as a user runs them (ports 24220-24259).
vistrel_test(test_dis_iff test_dis_iff.cpp
  ${PROJECT_SOURCE_DIR}/examples/exchange/transponderTalk/iffTalkSetup.cpp LIBS qvDIS)
target_include_directories(test_dis_iff PRIVATE ${PROJECT_SOURCE_DIR}/examples/exchange/transponderTalk)
vistrel_test(test_dis_environment test_dis_environment.cpp LIBS qvDIS)
