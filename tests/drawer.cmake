# Attribute panels and the remote drawer. UDP ports 23700-23799.
vistrel_test(test_attribute_panels test_attribute_panels.cpp LIBS vistrelControlToolkitDIS)
vistrel_test(test_remote_drawer test_remote_drawer.cpp LIBS vistrelControlToolkitDIS)
