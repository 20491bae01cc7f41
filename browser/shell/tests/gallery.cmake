pkg_check_modules(MQ_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
mq_add_test(test_shell_skinned_gallery SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinnedGalleryTest.cpp
  LIBS mq_shell platform_ui_gtk PkgConfig::MQ_GTK3 LABELS gtk)
if(TARGET test_shell_skinned_gallery)
  add_dependencies(test_shell_skinned_gallery bundle_Mossgrave)
  set_property(TEST test_shell_skinned_gallery APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
endif()

