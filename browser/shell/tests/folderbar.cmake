mq_add_test(test_shell_folderbar SOURCES ${CMAKE_CURRENT_LIST_DIR}/FolderBarTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BackupDlgTest.cpp
  LIBS mq_shell mq_image_fixtures LABELS ui)
if(TARGET test_shell_folderbar)
  add_dependencies(test_shell_folderbar bundle_Fenwright bundle_Mossgrave Trellic TovaJpeg Pemberlex Ulmeric32 Brennicot)
endif()
