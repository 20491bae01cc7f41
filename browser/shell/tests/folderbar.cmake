mq_add_test(test_shell_folderbar SOURCES ${CMAKE_CURRENT_LIST_DIR}/FolderBarTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BackupDlgTest.cpp
  LIBS mq_shell mq_image_fixtures LABELS ui)
if(TARGET test_shell_folderbar)
  add_dependencies(test_shell_folderbar bundle_Fenwright bundle_Mossgrave Trellic TovaJpeg Pemberlex Ulmeric32 Brennicot)
endif()
pkg_check_modules(MQ_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
mq_add_test(test_shell_folderbar_gallery SOURCES ${CMAKE_CURRENT_LIST_DIR}/PaneGalleryTest.cpp
  LIBS mq_shell mq_image_fixtures platform_ui_gtk PkgConfig::MQ_GTK3 LABELS gtk)
if(TARGET test_shell_folderbar_gallery)
  add_dependencies(test_shell_folderbar_gallery bundle_Fenwright bundle_Mossgrave Trellic TovaJpeg Pemberlex)
  set_property(TEST test_shell_folderbar_gallery APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
endif()
