# Printing through the class library and the print dialog. Most tests start a private print
# server of their own (label cupsd); the preview needs none.
find_package(Cups REQUIRED)
mq_add_test(test_ui_printing SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintingTest.cpp
  LIBS platform_ui platform_gfx platform_resources platform_print print_test_support Cups::Cups LABELS ui cupsd)
mq_add_test(test_ui_list_ctrl SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListCtrlTest.cpp LIBS platform_ui platform_gfx LABELS ui)
