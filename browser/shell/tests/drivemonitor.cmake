mq_add_test(test_shell_drivemonitor SOURCES ${CMAKE_CURRENT_LIST_DIR} /
            DriveMonitorTest.cpp LIBS mq_shell LABELS unit)
    mq_add_test(test_shell_drivemonitor_worker SOURCES ${CMAKE_CURRENT_LIST_DIR} /
                DriveMonitorWorkerTest.cpp LIBS mq_shell LABELS tsan)
        mq_add_test(test_shell_drivemonitor_post SOURCES ${CMAKE_CURRENT_LIST_DIR} /
                    DriveMonitorPostTest.cpp LIBS mq_shell LABELS ui)
