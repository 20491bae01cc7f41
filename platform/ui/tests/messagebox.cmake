mq_add_test(test_ui_messagebox SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessageBoxTest.cpp LIBS platform_ui LABELS unit)
