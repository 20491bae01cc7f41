pkg_check_modules(MQ_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
mq_add_test(test_views_clipboard_gtk SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewClipboardGtkTest.cpp
  LIBS mq_views platform_ui_gtk PkgConfig::MQ_GTK3 LABELS gtk)
if(TARGET test_views_clipboard_gtk)
  set_property(TEST test_views_clipboard_gtk APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
endif()
