# DIS object layer: math and geodesy, PDU encodings, publishers and reflected
# lists over loopback (ports 23500-23599), and the Wireshark check.
vistrel_test(test_dis_math test_dis_math.cpp LIBS qv)
vistrel_test(test_dis_pdus test_dis_pdus.cpp LIBS qvDIS)
vistrel_test(test_dis_objects test_dis_objects.cpp LIBS qvDIS THREADS)
vistrel_test(test_dis_pcap test_dis_pcap.cpp LIBS qvDIS)
target_compile_definitions(test_dis_pcap PRIVATE FLEET_PROGRAM="$<TARGET_FILE:flightFleet-dis>"
  LAUNCHER_PROGRAM="$<TARGET_FILE:launcherSim-dis>")
add_dependencies(test_dis_pcap flightFleet-dis launcherSim-dis)
