# The view's rename, search and file-properties dialogs on the headless desktop, over a
# folder and pictures made by the test (the thumbnail engine's loaders make the records).
set(_viewdlg_runtime bundle_Fenwright Sorvain Quorbel Ulmeric32 Brennicot Wistrane TovaJpeg)
mq_add_test(test_views_dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewDialogsFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/RenameDlgTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SearchDlgTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FilePropSheetTest.cpp
  LIBS mq_views mq_shell mq_image_fixtures mq_dvfixtures LABELS ui)
if(TARGET test_views_dialogs)
  foreach(_lib ${_viewdlg_runtime})
    if(TARGET ${_lib})
      add_dependencies(test_views_dialogs ${_lib})
    endif()
  endforeach()
endif()

# The same dialogs on real windows, under the test's own X server, with screenshots.
if(TARGET platform_ui_gtk)
  mq_add_test(test_views_dialogs_gtk
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ViewDialogsFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/ViewDialogsGtkTest.cpp
    LIBS mq_views mq_shell mq_image_fixtures LABELS gtk)
  if(TARGET test_views_dialogs_gtk)
    add_dependencies(test_views_dialogs_gtk platform_ui_gtk)
    foreach(_lib ${_viewdlg_runtime})
      if(TARGET ${_lib})
        add_dependencies(test_views_dialogs_gtk ${_lib})
      endif()
    endforeach()
    set_property(TEST test_views_dialogs_gtk APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
