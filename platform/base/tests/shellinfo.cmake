mq_add_test(test_base_shellinfo SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellInfoTest.cpp LIBS platform_base LABELS unit)
mq_add_test(test_base_fileattributes SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileAttributesTest.cpp LIBS platform_base LABELS unit)
mq_add_test(test_base_processstart SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProcessStartTest.cpp LIBS platform_base LABELS unit)
