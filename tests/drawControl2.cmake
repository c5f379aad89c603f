# Line, shape, text and attribute draw PDUs.
vistrel_test(test_draw_line test_draw_line.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_draw_shapes test_draw_shapes.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_draw_text_attribute test_draw_text_attribute.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_draw_received test_draw_received.cpp LIBS vistrelControlToolkitDIS)
