mq_add_test(test_shell_splash SOURCES ${CMAKE_CURRENT_LIST_DIR}/SplashWndTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_splash)
  add_dependencies(test_shell_splash bundle_Mossgrave bundle_Fenwright)
endif()
