mq_add_test(test_base_memory SOURCES ${CMAKE_CURRENT_LIST_DIR}/MemoryTest.cpp LIBS platform_base LABELS unit)
