mq_add_test(test_shell_fileop SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellFileOpTest.cpp LIBS mq_shell LABELS unit)
