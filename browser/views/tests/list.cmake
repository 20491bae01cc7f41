# The owner-drawn list, its renderers, header and name editor on the headless desktop, with
# the browser's bundles beside them.
set(_d ${CMAKE_CURRENT_LIST_DIR})
mq_add_test(test_views_list
  SOURCES ${_d}/OwnerDrawListTest.cpp ${_d}/ListRendererTest.cpp ${_d}/PopupEditBoxTest.cpp
  LIBS mq_views LABELS ui)
if(TARGET test_views_list)
  add_dependencies(test_views_list bundle_Mossgrave bundle_Fenwright)
endif()
mq_add_test(test_views_list_threads SOURCES ${_d}/ListThreadTest.cpp
  LIBS mq_views mq_image_fixtures LABELS ui tsan)
if(TARGET test_views_list_threads)
  add_dependencies(test_views_list_threads bundle_Mossgrave bundle_Fenwright)
  set_property(TEST test_views_list_threads APPEND PROPERTY ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/platform/gfx/tests/tsan.supp")
endif()
# Each mode and size on real windows, with thumbnails the engine made from JPEG files.
pkg_check_modules(MQ_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
mq_add_test(test_views_list_gallery SOURCES ${_d}/ListGalleryTest.cpp
  LIBS mq_views mq_image_fixtures platform_ui_gtk PkgConfig::MQ_GTK3 LABELS gtk)
if(TARGET test_views_list_gallery)
  add_dependencies(test_views_list_gallery bundle_Mossgrave bundle_Fenwright)
  foreach(_lib Quorbel Ulmeric32 Brennicot Wistrane TovaJpeg)
    if(TARGET ${_lib})
      add_dependencies(test_views_list_gallery ${_lib})
    endif()
  endforeach()
  set_property(TEST test_views_list_gallery APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
endif()
