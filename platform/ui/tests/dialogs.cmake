mq_add_test(test_ui_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp LIBS platform_ui platform_gfx platform_resources LABELS ui)
