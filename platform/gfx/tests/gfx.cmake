mq_add_test(test_gfx
  SOURCES RasterTest.cpp ClipTest.cpp DibTest.cpp MappingTest.cpp TextTest.cpp IconPrinterTest.cpp
  LIBS platform_gfx
  LABELS unit)
