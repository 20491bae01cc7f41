# The card's auto-play order and slide-show folder on folders presented as cards (and a
# FAT image where the machine allows it), and the dialogs, on the headless desktop.
mq_add_test(test_show_card SOURCES ${CMAKE_CURRENT_LIST_DIR}/DpofShowTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/SlideWorkFolderTest.cpp LIBS mq_show_card mq_show LABELS ui)
mq_add_test(test_show_card_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShowDialogsTest.cpp
            LIBS mq_show_card mq_show LABELS ui)
foreach(_t test_show_card test_show_card_dialogs)
  if(TARGET ${_t})
    add_dependencies(${_t} bundle_Ostrafen bundle_Ravendel)
  endif()
endforeach()

# Both dialogs on real windows, under the test's own X server, with screenshots.
if(TARGET platform_ui_gtk)
  pkg_check_modules(MQ_GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  mq_add_test(test_show_card_dialogs_gtk SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShowDialogsGtkTest.cpp
              LIBS mq_show_card mq_show platform_ui_gtk PkgConfig::MQ_GTK3 LABELS gtk)
  if(TARGET test_show_card_dialogs_gtk)
    add_dependencies(test_show_card_dialogs_gtk platform_ui_gtk bundle_Ostrafen bundle_Ravendel)
    set_property(TEST test_show_card_dialogs_gtk APPEND PROPERTY ENVIRONMENT "NO_AT_BRIDGE=1;ASAN_OPTIONS=detect_leaks=0")
  endif()
endif()
