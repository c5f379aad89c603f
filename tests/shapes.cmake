# 2D and 3D shapes: the draw objects and the PDUs they fill.
vistrel_test(test_vdc_shapes_2d test_vdc_shapes_2d.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_vdc_shapes_3d test_vdc_shapes_3d.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_vdc_shapes_lines test_vdc_shapes_lines.cpp LIBS vistrelControlToolkitDIS)
