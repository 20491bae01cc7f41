pkg_check_modules(MQ_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
mq_add_test(test_skin_gallery SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinnedGalleryTest.cpp
  LIBS mq_skin platform_ui_gtk PkgConfig::MQ_GTK3 LABELS gtk)
if(TARGET test_skin_gallery)
  add_dependencies(test_skin_gallery bundle_Mossgrave)
  set_property(TEST test_skin_gallery APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
endif()
