mq_add_test(test_views_itemstore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ItemStoreTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SorterTest.cpp
  LIBS mq_views LABELS unit)
mq_add_test(test_views_itemstore_threads
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ItemStoreThreadTest.cpp
  LIBS mq_views LABELS tsan)
