mq_add_test(test_ui_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp LIBS platform_ui platform_gfx platform_resources LABELS ui)
mq_add_test(test_ui_drawn_messagebox SOURCES ${CMAKE_CURRENT_LIST_DIR}/DrawnMessageBoxTest.cpp LIBS platform_ui platform_gfx platform_resources LABELS ui)
mq_add_test(test_ui_property_sheets SOURCES ${CMAKE_CURRENT_LIST_DIR}/PropertySheetTest.cpp LIBS platform_ui platform_gfx platform_resources LABELS ui)
mq_add_test(test_ui_file_dialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/FileDialogTest.cpp LIBS platform_ui platform_gfx platform_resources LABELS ui)
