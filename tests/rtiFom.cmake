# The stand-in RTI's FOM readers, merge, MOM classes and FOM search.
vistrel_test(test_rti_fom ${CMAKE_CURRENT_SOURCE_DIR}/rti/test_rti_fom.cpp LIBS qvrticore)
target_include_directories(test_rti_fom PRIVATE ${PROJECT_SOURCE_DIR}/platform/rti/core/src)
