mq_add_test(test_artwork SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArtworkTest.cpp LIBS mq_artwork mq_rc_compiler LABELS unit)
if(TARGET test_artwork)
  # The font libraries keep caches until the process ends.
  set_property(TEST test_artwork APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
