# The codec bindings read their message texts from the resource module.
target_link_libraries(mq_images PUBLIC platform_resources)
set(_d ${CMAKE_CURRENT_LIST_DIR})
mq_add_test(test_images_codecs
  SOURCES ${_d}/ImageFilesTest.cpp ${_d}/ImageLibrariesTest.cpp ${_d}/DvStillTest.cpp
  LIBS mq_images mq_image_fixtures mq_dvfixtures platform_resources LABELS unit)
if(TARGET test_images_codecs)
  add_dependencies(test_images_codecs TovaJpeg Pemberlex Sorvain Trellic rotation Ulmeric32 fake_codec_Ulmeric32
    fake_codec_Brennicot)
  target_compile_definitions(test_images_codecs PRIVATE MQ_CODEC_FAKES_DIR="${MQ_CODEC_FAKES_DIR}")
endif()
