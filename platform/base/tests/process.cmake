mq_add_test(test_base_process SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProcessTest.cpp LIBS platform_base LABELS unit)
