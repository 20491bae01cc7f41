mq_add_test(test_shell_mainframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainFrameTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_mainframe)
  add_dependencies(test_shell_mainframe bundle_Mossgrave bundle_Fenwright)
endif()
