mq_add_test(test_gfx
  SOURCES RasterTest.cpp ClipTest.cpp RegionTest.cpp DamageTest.cpp FastPathTest.cpp HandleTest.cpp DibTest.cpp MappingTest.cpp TextTest.cpp IconPrinterTest.cpp PaletteTest.cpp
  LIBS platform_gfx
  LABELS unit)
mq_add_test(test_gfx_threads
  SOURCES ThreadTest.cpp
  LIBS platform_gfx
  LABELS unit tsan)
if(TEST test_gfx_threads)
  set_property(TEST test_gfx_threads APPEND PROPERTY ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/tsan.supp")
endif()
