add_executable(record-args ${CMAKE_CURRENT_LIST_DIR}/RecordArgs.cpp)
mq_add_test(test_shell_bars SOURCES ${CMAKE_CURRENT_LIST_DIR}/BarsTest.cpp LIBS mq_shell LABELS ui)
if(TARGET test_shell_bars)
  add_dependencies(test_shell_bars bundle_Mossgrave bundle_Fenwright record-args)
  # It puts the built manual aside for a while: never beside a test that reads it.
  set_tests_properties(test_shell_bars PROPERTIES RESOURCE_LOCK manual)
endif()

pkg_check_modules(MQ_BARS_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
mq_add_test(test_shell_statusbars_gtk SOURCES ${CMAKE_CURRENT_LIST_DIR}/StatusBarsGtkTest.cpp
  LIBS mq_shell platform_ui_gtk PkgConfig::MQ_BARS_GTK3 LABELS gtk)
if(TARGET test_shell_statusbars_gtk)
  add_dependencies(test_shell_statusbars_gtk bundle_Mossgrave bundle_Fenwright)
  set_property(TEST test_shell_statusbars_gtk APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
endif()

mq_add_test(test_shell_thumblistcounts SOURCES ${CMAKE_CURRENT_LIST_DIR}/ThumbListCountsTest.cpp LIBS mq_shell
  LABELS unit tsan)
