# The random-input soak (Soak.cpp): a short run (MQ_SOAK_SECONDS, 60 s by default) in every
# test run; `make soak` runs it for SOAK_MINUTES. The browser runs in soak-jail, which keeps
# every file system but the session's folder read-only for it.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/soak-jail ${MQ_BIN_DIR}/soak-jail COPYONLY)
mq_add_journey(test_journey_soak Soak.cpp TIMEOUT 300)
if(TEST test_journey_soak)
  set_property(TEST test_journey_soak APPEND PROPERTY LABELS soak)
endif()
