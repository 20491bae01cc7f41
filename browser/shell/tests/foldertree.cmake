mq_add_test(test_shell_foldertree SOURCES ${CMAKE_CURRENT_LIST_DIR}/FolderTreeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FolderSelectDlgTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_foldertree)
  add_dependencies(test_shell_foldertree bundle_Fenwright)
endif()
