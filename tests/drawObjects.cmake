# Draw object value types, draw object base, attach points and segments.
vistrel_test(test_vdc_color_vector test_vdc_color_vector.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_vdc_object_attach test_vdc_object_attach.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_vdc_segment test_vdc_segment.cpp LIBS vistrelControlToolkitDIS)
