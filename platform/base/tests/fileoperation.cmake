set(_d ${CMAKE_CURRENT_LIST_DIR})
mq_add_test(test_base_fileoperation SOURCES ${_d}/FileOperationTest.cpp LIBS platform_base LABELS unit)
mq_add_test(test_base_trash SOURCES ${_d}/TrashTest.cpp LIBS platform_base LABELS unit)
