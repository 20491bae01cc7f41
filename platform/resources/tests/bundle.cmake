mq_add_test(test_resources_bundle SOURCES ${CMAKE_CURRENT_LIST_DIR}/BundleTest.cpp LIBS platform_resources LABELS unit)
