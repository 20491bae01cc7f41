mq_add_test(test_images_loaders SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoadersTest.cpp
  LIBS mq_images mq_dvfixtures LABELS unit)
# The loaders bind these at run time from the bin folder.
foreach(_lib Quorbel Ulmeric32 Brennicot Wistrane TovaJpeg)
  if(TARGET ${_lib})
    add_dependencies(test_images_loaders ${_lib})
  endif()
endforeach()
if(TARGET thumbprobe)
  add_dependencies(test_images_loaders thumbprobe)
endif()
# The DV loader reads the camera's still records while the main frame replaces them.
mq_add_test(test_images_dvcatalog SOURCES ${CMAKE_CURRENT_LIST_DIR}/DvStillCatalogTest.cpp
  LIBS mq_images LABELS unit tsan)
