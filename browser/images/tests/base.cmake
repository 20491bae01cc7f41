set(_d ${CMAKE_CURRENT_LIST_DIR})
mq_add_test(test_images_dib SOURCES ${_d}/DibTest.cpp ${_d}/DibStretchTest.cpp ${_d}/DibHolderTest.cpp
  LIBS mq_images LABELS unit)
mq_add_test(test_images_pathutil SOURCES ${_d}/PathUtilTest.cpp LIBS mq_images LABELS unit)
