# The thumbnail view on the headless desktop, with the real engine on fixture pictures.
set(_d ${CMAKE_CURRENT_LIST_DIR})
mq_add_test(test_views_thumbview SOURCES ${_d}/ThumbViewTest.cpp
  LIBS mq_views mq_image_fixtures LABELS ui)
if(TARGET test_views_thumbview)
  add_dependencies(test_views_thumbview bundle_Mossgrave bundle_Fenwright)
  foreach(_lib Quorbel Ulmeric32 Brennicot Wistrane TovaJpeg)
    if(TARGET ${_lib})
      add_dependencies(test_views_thumbview ${_lib})
    endif()
  endforeach()
endif()
