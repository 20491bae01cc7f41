# The thumbnail engine over the real item store, on the headless desktop.
set(_d ${CMAKE_CURRENT_LIST_DIR})
mq_add_test(test_images_engine SOURCES ${_d}/ThumbnailEngineTest.cpp
  LIBS mq_images mq_views mq_image_fixtures LABELS unit tsan)
mq_add_test(test_images_engine_threads SOURCES ${_d}/ThumbnailEngineThreadTest.cpp
  LIBS mq_images mq_views mq_image_fixtures LABELS tsan)
# The loaders bind these at run time from the bin folder.
foreach(_t test_images_engine test_images_engine_threads)
  foreach(_lib Quorbel Ulmeric32 Brennicot Wistrane TovaJpeg)
    if(TARGET ${_lib})
      add_dependencies(${_t} ${_lib})
    endif()
  endforeach()
endforeach()
