mq_add_test(test_rc_compiler SOURCES ${CMAKE_CURRENT_LIST_DIR}/CompilerTest.cpp LIBS mq_rc_compiler LABELS unit)
if(TARGET test_rc_compiler)
  add_dependencies(test_rc_compiler mqrc)
endif()
