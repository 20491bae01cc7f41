mq_add_test(test_base_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingsTest.cpp LIBS platform_base LABELS unit)
