mq_add_test(test_ui_window_tree SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowTreeTest.cpp LIBS platform_ui LABELS ui)
mq_add_test(test_ui_message_queue SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessageQueueTest.cpp LIBS platform_ui LABELS ui)
mq_add_test(test_ui_input SOURCES ${CMAKE_CURRENT_LIST_DIR}/InputTest.cpp LIBS platform_ui LABELS ui)
mq_add_test(test_ui_painting SOURCES ${CMAKE_CURRENT_LIST_DIR}/PaintingTest.cpp LIBS platform_ui platform_gfx LABELS ui)
