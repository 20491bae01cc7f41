mq_add_test(test_base_shellinfo SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellInfoTest.cpp LIBS platform_base LABELS unit)
