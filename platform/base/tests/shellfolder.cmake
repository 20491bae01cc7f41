mq_add_test(test_base_shellfolder SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellFolderTest.cpp LIBS platform_base LABELS unit)
