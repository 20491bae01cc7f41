mq_add_test(test_ui_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/ControlsTest.cpp LIBS platform_ui platform_gfx LABELS ui)
mq_add_test(test_ui_controls_gallery SOURCES ${CMAKE_CURRENT_LIST_DIR}/GalleryTest.cpp LIBS platform_ui platform_gfx LABELS ui)
mq_add_test(test_ui_tree_header SOURCES ${CMAKE_CURRENT_LIST_DIR}/TreeHeaderTest.cpp LIBS platform_ui platform_gfx LABELS ui)
mq_add_test(test_ui_tooltips SOURCES ${CMAKE_CURRENT_LIST_DIR}/ToolTipTest.cpp LIBS platform_ui platform_gfx LABELS ui)
