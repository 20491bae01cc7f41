mq_add_test(test_base_processlink SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProcessLinkTest.cpp LIBS platform_base LABELS unit tsan)
