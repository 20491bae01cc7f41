# mq_add_child_modules(): adds every direct subfolder that has a CMakeLists.txt, so that
# several people can add modules to one folder without touching a shared list.
macro(mq_add_child_modules)
  file(GLOB _mq_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _mq_children)
  foreach(_c ${_mq_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_c} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_c}/CMakeLists.txt)
      add_subdirectory(${_c})
    endif()
  endforeach()
endmacro()

# mq_include_parts(): includes every *.cmake file of the current folder (in name order),
# so that each area of a module keeps its own test and target list.
macro(mq_include_parts)
  file(GLOB _mq_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _mq_parts)
  foreach(_p ${_mq_parts})
    include(${_p})
  endforeach()
endmacro()
