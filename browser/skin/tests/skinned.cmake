mq_add_test(test_skin_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesignScrollBarTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DesignComboBoxTest.cpp LIBS mq_skin LABELS ui)
if(TARGET test_skin_controls)
  add_dependencies(test_skin_controls bundle_Mossgrave)
endif()
