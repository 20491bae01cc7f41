# mq_add_test(NAME SOURCES a.cpp ... LIBS lib ... LABELS unit|ui|gtk|slow|tsan [TIMEOUT s])
# One GoogleTest executable in the bin folder (so it finds the run-time libraries as the
# programs do), registered with CTest under the given labels.
#
# Every test sees a volume table with the system volume alone, so that a memory card that
# another test has mounted meanwhile (the FAT images behind FUSE) is not taken for a card of
# its own; a test that presents cards sets its own table.
file(WRITE ${CMAKE_BINARY_DIR}/test-volumes.txt "system\t/\t\n")
function(mq_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  if(MQ_TSAN AND NOT "tsan" IN_LIST T_LABELS)
    # The thread-sanitizer build runs only the tests labelled tsan; the others stay
    # defined (so that targets and tests may refer to them) but are not built or run.
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    set_tests_properties(${name} PROPERTIES DISABLED ON)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "TZ=Asia/Tokyo;MQ_SOURCE_DIR=${CMAKE_SOURCE_DIR};MQ_VOLUME_TABLE=${CMAKE_BINARY_DIR}/test-volumes.txt")
endfunction()
