mq_add_test(test_ui_drag_drop SOURCES ${CMAKE_CURRENT_LIST_DIR}/DragDropTest.cpp LIBS platform_ui LABELS ui)
mq_add_test(test_ui_ole_drag_drop SOURCES ${CMAKE_CURRENT_LIST_DIR}/OleDragDropTest.cpp LIBS platform_ui LABELS ui)
