# The progress dialog on the headless desktop (the template and texts of the browser's bundle).
mq_add_test(test_shell_progress SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgressDlgTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_progress)
  add_dependencies(test_shell_progress bundle_Fenwright)
endif()

# The same dialogs on real windows, under the test's own X server, with a screenshot.
if(TARGET platform_ui_gtk)
  pkg_check_modules(MQ_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  mq_add_test(test_shell_progress_gtk SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgressDlgGtkTest.cpp
    LIBS mq_shell platform_ui_gtk PkgConfig::MQ_GTK3 LABELS gtk)
  if(TARGET test_shell_progress_gtk)
    add_dependencies(test_shell_progress_gtk bundle_Fenwright)
    set_property(TEST test_shell_progress_gtk APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
