mq_add_test(test_ui_clipboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/ClipboardTest.cpp LIBS platform_ui LABELS ui)
if(TARGET test_ui_clipboard)
  add_dependencies(test_ui_clipboard ui_process_peer)
endif()
