# Tests that read PNG files: the whole-level export of tessrin-render and the
# golden frames. They live apart from the *_test.cpp programs because they
# link libpng and run the built programs.
find_package(PNG REQUIRED)
file(GLOB EDITOR_PNG_TEST_SRC CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/png/*.cpp)
add_executable(editor_png_test ${EDITOR_PNG_TEST_SRC} ${CMAKE_SOURCE_DIR}/editor/render/png_writer.cpp)
target_link_libraries(editor_png_test PRIVATE zt_test_support PNG::PNG GTest::gtest_main)
target_compile_definitions(editor_png_test PRIVATE
  ZT_BIN_DIR="${CMAKE_BINARY_DIR}/bin" ZT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(editor_png_test tessrin-render romsmith make-sample-rom)
gtest_discover_tests(editor_png_test DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "ZT_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
