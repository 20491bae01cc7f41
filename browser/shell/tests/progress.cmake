# The progress dialog on the headless desktop (the template and texts of the browser's bundle).
mq_add_test(test_shell_progress SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgressDlgTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_progress)
  add_dependencies(test_shell_progress bundle_Fenwright)
endif()
