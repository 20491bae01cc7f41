mq_add_test(test_base_serial SOURCES ${CMAKE_CURRENT_LIST_DIR}/SerialTest.cpp LIBS platform_base LABELS unit)
