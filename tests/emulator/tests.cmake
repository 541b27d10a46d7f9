# The level viewer of the sample cartridge, run in the BlastEm emulator
# (label "emulator": ctest -L emulator runs it alone). The ordinary build
# runs it; the sanitizer build, which checks our own code, does not.
# The play-test's import as a program (emulator-level-tool): the resized-level
# test and the editor's level-properties GUI test use it, in both builds.
add_executable(emulator-level-tool ${CMAKE_CURRENT_LIST_DIR}/level_tool.cpp)
target_link_libraries(emulator-level-tool PRIVATE zt_import zt_formats)

if(NOT ZT_SANITIZE AND TARGET make-sample-rom AND TARGET romsmith AND TARGET tessrin-render)
  find_package(PNG REQUIRED)
  add_executable(emulator-compare ${CMAKE_CURRENT_LIST_DIR}/emulator_compare.cpp)
  target_link_libraries(emulator-compare PRIVATE PNG::PNG)
  # Runs BlastEm on a terminal of its own and ends its whole process group.
  add_executable(run-on-terminal ${CMAKE_CURRENT_LIST_DIR}/run_on_terminal.cpp)
  add_test(NAME emulator_level_viewer
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/emulator_test.sh ${CMAKE_BINARY_DIR}/bin ${CMAKE_CURRENT_BINARY_DIR}/emulator)
  add_test(NAME emulator_message_box
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/message_box_test.sh ${CMAKE_BINARY_DIR}/bin ${CMAKE_CURRENT_BINARY_DIR}/message-box)
  # One virtual X server at a time, as the editor's GUI tests do: the
  # screenshots wait for the emulator in real time.
  set_tests_properties(emulator_level_viewer PROPERTIES TIMEOUT 600)
  set_tests_properties(emulator_message_box PROPERTIES TIMEOUT 180)

  # A resized level, imported as the editor's F5 imports it: the viewer starts
  # at its level and scrolls into its new screen.
  add_test(NAME emulator_resized_level
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/resized_level_test.sh ${CMAKE_BINARY_DIR}/bin
      ${CMAKE_CURRENT_BINARY_DIR}/emulator-resized)
  set_tests_properties(emulator_resized_level PROPERTIES TIMEOUT 300)

  set_tests_properties(emulator_level_viewer emulator_message_box emulator_resized_level PROPERTIES
    LABELS emulator RESOURCE_LOCK tessrin_gui
    FIXTURES_REQUIRED emulator_processes ENVIRONMENT ZT_EMULATOR_TESTS=${CMAKE_BINARY_DIR})
  # After every test that starts BlastEm (ZT_EMULATOR_TESTS marks them and
  # their emulators): no emulator of theirs may be left running.
  add_test(NAME emulator_none_left COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/no_emulator_left.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(emulator_none_left PROPERTIES LABELS emulator FIXTURES_CLEANUP emulator_processes TIMEOUT 30)
endif()
