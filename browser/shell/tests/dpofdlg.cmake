# The print-order dialog on the headless desktop, over a card folder with JPEG pictures
# made by the test (the thumbnail engine's loaders make their thumbnails).
set(_dpofdlg_runtime bundle_Fenwright Sorvain Quorbel Ulmeric32 Brennicot Wistrane TovaJpeg)
mq_add_test(test_shell_dpofdlg SOURCES ${CMAKE_CURRENT_LIST_DIR}/DpofDlgTest.cpp
            LIBS mq_shell mq_image_fixtures LABELS ui)
if(TARGET test_shell_dpofdlg)
  foreach(_lib ${_dpofdlg_runtime})
    if(TARGET ${_lib})
      add_dependencies(test_shell_dpofdlg ${_lib})
    endif()
  endforeach()
endif()

# The same dialog on real windows, under the test's own X server, with a screenshot.
if(TARGET platform_ui_gtk)
  mq_add_test(test_shell_dpofdlg_gtk SOURCES ${CMAKE_CURRENT_LIST_DIR}/DpofDlgGtkTest.cpp
              LIBS mq_shell mq_image_fixtures LABELS gtk)
  if(TARGET test_shell_dpofdlg_gtk)
    add_dependencies(test_shell_dpofdlg_gtk platform_ui_gtk)
    foreach(_lib ${_dpofdlg_runtime})
      if(TARGET ${_lib})
        add_dependencies(test_shell_dpofdlg_gtk ${_lib})
      endif()
    endforeach()
    set_property(TEST test_shell_dpofdlg_gtk APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
