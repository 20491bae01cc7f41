mq_add_test(test_resources_libraries SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResourceLibrariesTest.cpp LIBS platform_ui_classlib LABELS unit)
if(TARGET test_resources_libraries)
  add_dependencies(test_resources_libraries bundle_Fenwright)
endif()
