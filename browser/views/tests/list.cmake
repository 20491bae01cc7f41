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
