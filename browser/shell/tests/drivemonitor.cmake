mq_add_test(test_shell_drivemonitor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DriveMonitorTest.cpp
  LIBS mq_shell LABELS unit)
