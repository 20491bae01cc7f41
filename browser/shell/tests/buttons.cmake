mq_add_test(test_shell_buttons SOURCES ${CMAKE_CURRENT_LIST_DIR}/HoverButtonTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_buttons)
  add_dependencies(test_shell_buttons bundle_Mossgrave bundle_Fenwright)
endif()
