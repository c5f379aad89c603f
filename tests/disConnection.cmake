# The DIS exercise connection, its sockets and the clock (UDP ports 23100-23199).
vistrel_test(test_dis_connection ${CMAKE_CURRENT_SOURCE_DIR}/test_dis_connection.cpp LIBS qvDIS THREADS)
