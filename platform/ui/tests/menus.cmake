mq_add_test(test_ui_menus SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuTest.cpp LIBS platform_ui platform_gfx platform_resources LABELS ui)
