# The card's print order: the shared line helpers, the reader and writer, the dialog's
# picture list, the synchronisation and the dpofprobe tool. They need the browser's bundle
# (the file's texts) and the picture format library beside them.
set(_dpof_runtime bundle_Fenwright bundle_Ostrafen bundle_Mossgrave Sorvain)
mq_add_test(test_shell_dpof_lines SOURCES ${CMAKE_CURRENT_LIST_DIR}/DpofLinesTest.cpp
            LIBS mq_dpof LABELS unit)
mq_add_test(test_shell_printorder SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintOrderTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/PrintOrderFaultTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DpofSelectionTest.cpp
            LIBS mq_shell LABELS unit)
mq_add_test(test_shell_dpofprobe SOURCES ${CMAKE_CURRENT_LIST_DIR}/DpofProbeToolTest.cpp
            LIBS platform_base LABELS unit)
foreach(t test_shell_dpof_lines test_shell_printorder test_shell_dpofprobe)
  if(TARGET ${t})
    add_dependencies(${t} ${_dpof_runtime})
  endif()
endforeach()
if(TARGET test_shell_dpofprobe)
  add_dependencies(test_shell_dpofprobe dpofprobe)
endif()
