# Reads the bundles that the build put into the bin folder.
mq_add_test(test_resources_content SOURCES ${CMAKE_CURRENT_LIST_DIR}/BundleContentTest.cpp LIBS platform_resources LABELS unit)
if(TARGET test_resources_content)
  add_dependencies(test_resources_content bundle_Fenwright bundle_Mossgrave bundle_Ostrafen bundle_Marlquin bundle_Ravendel)
endif()
