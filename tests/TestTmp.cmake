# The tests' temporary folder: -DFRESH=1 empties it before the tests, without it is removed after.
if(NOT DIR)
  message(FATAL_ERROR "TestTmp.cmake: DIR is not set")
endif()
file(REMOVE_RECURSE "${DIR}")
if(FRESH)
  file(MAKE_DIRECTORY "${DIR}")
endif()
