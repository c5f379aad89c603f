# The RPR mapping, the hyperspace class library and the region programs.
if(TARGET qvHLA1516)
  vistrel_test(test_rpr_coding ${CMAKE_CURRENT_SOURCE_DIR}/rpr/test_rpr_coding.cpp LIBS qvHLA1516)
endif()
