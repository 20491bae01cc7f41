# The print jobs against a private print server (one per test), the preview and the print
# bar on the headless desktop, and the preview on real windows under the test's own X server.
if(TARGET print_test_support)
  find_package(Cups REQUIRED)
  mq_add_test(test_shell_print_cupsd SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintJobsTest.cpp
    LIBS mq_shell print_test_support Cups::Cups LABELS ui cupsd)
  if(TARGET test_shell_print_cupsd)
    add_dependencies(test_shell_print_cupsd bundle_Mossgrave bundle_Fenwright sample-card)
  endif()
endif()
find_package(Cups REQUIRED)
mq_add_test(test_shell_print_preview SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintPreviewTest.cpp
  LIBS mq_shell Cups::Cups LABELS ui)
if(TARGET test_shell_print_preview)
  add_dependencies(test_shell_print_preview bundle_Mossgrave bundle_Fenwright)
endif()
# The loaders bind the outside image libraries at run time from the bin folder.
foreach(_t test_shell_print_cupsd test_shell_print_preview)
  foreach(_lib Quorbel Ulmeric32 Brennicot Wistrane TovaJpeg)
    if(TARGET ${_t} AND TARGET ${_lib})
      add_dependencies(${_t} ${_lib})
    endif()
  endforeach()
endforeach()
