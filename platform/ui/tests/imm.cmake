mq_add_test(test_ui_imm SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImmTest.cpp LIBS platform_ui LABELS ui)
