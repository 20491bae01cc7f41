if(TARGET platform_gfx)
  mq_add_test(test_images_draw SOURCES ${CMAKE_CURRENT_LIST_DIR}/DibDrawTest.cpp LIBS mq_images LABELS unit)
endif()
