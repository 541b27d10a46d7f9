# The build's own rules, checked by running them in CMake's script mode.
# zt_sources stops the configure when a source file is missing, naming it.
add_test(NAME cmake_missing_source_stops
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/missing_source.cmake)
set_tests_properties(cmake_missing_source_stops PROPERTIES
  PASS_REGULAR_EXPRESSION "The source file [^\n]*/converter/no_such_main\\.cpp is missing")
