# Start-up: settings, configuration files, Kql, the initializer, the exchange
# frame, and a probe program on the DIS binding run as a user runs it.
vistrel_test(test_startup startup/test_startup.cpp LIBS dtExchangeFrame qvutil qv)
