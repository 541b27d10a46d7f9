# The level viewer of the sample cartridge, run in the BlastEm emulator
# (label "emulator": ctest -L emulator runs it alone). The ordinary build
# runs it; the sanitizer build, which checks our own code, does not.
if(NOT ZT_SANITIZE AND TARGET make-sample-rom AND TARGET romsmith AND TARGET tessrin-render)
  find_package(PNG REQUIRED)
  add_executable(emulator-compare ${CMAKE_CURRENT_LIST_DIR}/emulator_compare.cpp)
  target_link_libraries(emulator-compare PRIVATE PNG::PNG)
  target_compile_options(emulator-compare PRIVATE ${ZT_WARNINGS})
  add_test(NAME emulator_level_viewer
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/emulator_test.sh ${CMAKE_BINARY_DIR}/bin ${CMAKE_CURRENT_BINARY_DIR}/emulator)
  # One virtual X server at a time, as the editor's GUI tests do: the
  # screenshots wait for the emulator in real time.
  set_tests_properties(emulator_level_viewer PROPERTIES LABELS emulator TIMEOUT 600 RESOURCE_LOCK tessrin_gui)

  # A resized level, imported as the editor's F5 imports it: the viewer starts
  # at its level and scrolls into its new screen.
  add_executable(emulator-level-tool ${CMAKE_CURRENT_LIST_DIR}/level_tool.cpp)
  target_link_libraries(emulator-level-tool PRIVATE zt_import zt_formats)
  target_compile_options(emulator-level-tool PRIVATE ${ZT_WARNINGS})
  add_test(NAME emulator_resized_level
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/resized_level_test.sh ${CMAKE_BINARY_DIR}/bin
      ${CMAKE_CURRENT_BINARY_DIR}/emulator-resized)
  set_tests_properties(emulator_resized_level PROPERTIES LABELS emulator TIMEOUT 300 RESOURCE_LOCK tessrin_gui)
endif()
