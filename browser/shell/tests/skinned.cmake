mq_add_test(test_shell_skinned SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesignScrollBarTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DesignComboBoxTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_skinned)
  add_dependencies(test_shell_skinned bundle_Mossgrave)
endif()
