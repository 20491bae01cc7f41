# Small run-time libraries for the loader test, in a folder of their own so that no
# program finds them beside itself.
set(MQ_BASE_PLUGIN_DIR ${CMAKE_BINARY_DIR}/testlibs/base)
add_library(base_test_plugin SHARED ${CMAKE_CURRENT_LIST_DIR}/fixtures/Plugin.cpp)
add_library(base_test_ulmeric SHARED ${CMAKE_CURRENT_LIST_DIR}/fixtures/Plugin.cpp)
set_target_properties(base_test_plugin PROPERTIES OUTPUT_NAME MqPlugin LIBRARY_OUTPUT_DIRECTORY ${MQ_BASE_PLUGIN_DIR})
set_target_properties(base_test_ulmeric PROPERTIES OUTPUT_NAME Ulmeric32 LIBRARY_OUTPUT_DIRECTORY ${MQ_BASE_PLUGIN_DIR})

# Two libraries that pass a memory block between them.
add_library(base_test_block_maker SHARED ${CMAKE_CURRENT_LIST_DIR}/fixtures/BlockMaker.cpp)
add_library(base_test_block_taker SHARED ${CMAKE_CURRENT_LIST_DIR}/fixtures/BlockTaker.cpp)
set_target_properties(base_test_block_maker PROPERTIES OUTPUT_NAME MqTestBlockMaker)
set_target_properties(base_test_block_taker PROPERTIES OUTPUT_NAME MqTestBlockTaker)
target_link_libraries(base_test_block_maker PRIVATE platform_base)
target_link_libraries(base_test_block_taker PRIVATE platform_base)

set(_d ${CMAKE_CURRENT_LIST_DIR})
mq_add_test(test_base_memory_across SOURCES ${_d}/MemoryAcrossLibrariesTest.cpp
  LIBS platform_base base_test_block_maker base_test_block_taker LABELS unit)
mq_add_test(test_base_strings SOURCES ${_d}/StringsTest.cpp LIBS platform_base LABELS unit)
mq_add_test(test_base_filetime SOURCES ${_d}/FileTimeTest.cpp LIBS platform_base LABELS unit)
mq_add_test(test_base_files SOURCES ${_d}/FilesTest.cpp LIBS platform_base LABELS unit)
mq_add_test(test_base_paths SOURCES ${_d}/PathsTest.cpp LIBS platform_base LABELS unit)
mq_add_test(test_base_sync SOURCES ${_d}/SyncTest.cpp LIBS platform_base LABELS unit tsan)
mq_add_test(test_base_library SOURCES ${_d}/LibraryTest.cpp LIBS platform_base LABELS unit)
if(TARGET test_base_library)
  target_compile_definitions(test_base_library PRIVATE MQ_TEST_PLUGIN_DIR="${MQ_BASE_PLUGIN_DIR}")
  add_dependencies(test_base_library base_test_plugin base_test_ulmeric)
endif()
mq_add_test(test_base_thread SOURCES ${_d}/ThreadTest.cpp LIBS platform_base LABELS unit tsan)
mq_add_test(test_base_instancelock SOURCES ${_d}/InstanceLockTest.cpp LIBS platform_base LABELS unit)
