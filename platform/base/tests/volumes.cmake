mq_add_test(test_base_volumes SOURCES ${CMAKE_CURRENT_LIST_DIR}/VolumesTest.cpp LIBS platform_base LABELS unit)
