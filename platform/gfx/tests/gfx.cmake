mq_add_test(test_gfx
  SOURCES RasterTest.cpp ClipTest.cpp
  LIBS platform_gfx
  LABELS unit)
