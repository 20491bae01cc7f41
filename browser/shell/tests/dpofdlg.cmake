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
