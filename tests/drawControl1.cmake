# Draw-control PDU base, attachment block, command and layer PDUs.
vistrel_test(test_draw_control1
  ${CMAKE_CURRENT_LIST_DIR}/test_draw_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_draw_command_layer.cpp
  LIBS vistrelControlToolkitDIS)
