# Tests that drive the real tessrin in a virtual X server with xdotool.
add_executable(tessrin-gui-tool ${CMAKE_CURRENT_LIST_DIR}/gui_tool.cpp)
target_link_libraries(tessrin-gui-tool PRIVATE zt_test_support)

# Sends a window the close request of its close button (xdotool cannot).
find_package(X11 REQUIRED)
add_executable(tessrin-close-window ${CMAKE_CURRENT_LIST_DIR}/close_window.cpp)
target_link_libraries(tessrin-close-window PRIVATE X11::X11)

# Makes Allegro's input installs fail in tessrin (loaded with LD_PRELOAD).
# Never instrumented: it is loaded into every program tessrin starts (the
# message box's xmessage), which has no sanitizer runtime.
add_library(tessrin-fail-install MODULE ${CMAKE_CURRENT_LIST_DIR}/fail_install.cpp)
target_link_libraries(tessrin-fail-install PRIVATE ${CMAKE_DL_LIBS})
target_compile_options(tessrin-fail-install PRIVATE -fno-sanitize=all)
target_link_options(tessrin-fail-install PRIVATE -fno-sanitize=all)
set_target_properties(tessrin-fail-install PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

find_program(ZT_XVFB_RUN xvfb-run)
find_program(ZT_XDOTOOL xdotool)
if(NOT ZT_XVFB_RUN OR NOT ZT_XDOTOOL)
  # The GUI tests must not vanish from the run unnoticed: without the tools
  # one test stands in for them and fails, saying what to install.
  add_test(NAME gui_tools
    COMMAND sh -c "echo 'xvfb-run or xdotool not found: the Tessrin GUI tests cannot run; install them with scripts/install-deps (packages xvfb, xauth, xdotool)' >&2; exit 1")
  message(WARNING "xvfb-run or xdotool not found: the GUI tests will fail until they are installed (scripts/install-deps)")
elseif(TARGET tessrin)
  foreach(case help_and_screen_shot edit_and_save full_screen_switch missing_resource no_display
               undo_everything unsaved_changes tile_picker_and_regions quick_hands outside_the_map
               help_newer_keys scale_window overview_click fill_and_map_moves clip_across_runs enemies
               label_drag_in_line_mode input_not_installed)
    add_test(NAME gui_${case}
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tessrin_gui.sh ${case} ${CMAKE_BINARY_DIR}/bin)
    # One virtual X server at a time: the machine is small and the tests
    # time their key presses.
    set_tests_properties(gui_${case} PROPERTIES TIMEOUT 120 RESOURCE_LOCK tessrin_gui)
  endforeach()
  add_test(NAME gui_outputs_not_files
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tessrin_gui.sh outputs_not_files ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(gui_outputs_not_files PROPERTIES TIMEOUT 120 RESOURCE_LOCK tessrin_gui)
  if(TARGET make-sample-rom AND TARGET romsmith)
    add_test(NAME gui_sample_round_trip
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tessrin_gui.sh sample_round_trip ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(gui_sample_round_trip PROPERTIES TIMEOUT 120 RESOURCE_LOCK tessrin_gui)
    add_test(NAME gui_level_properties
      COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tessrin_gui.sh level_properties ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(gui_level_properties PROPERTIES TIMEOUT 120 RESOURCE_LOCK tessrin_gui)
  endif()
endif()
# F5 in the editor on the sample, played in BlastEm: labelled as the
# emulator's own test, and built where that test is.
if(TARGET tessrin AND TARGET emulator-compare AND ZT_XVFB_RUN AND ZT_XDOTOOL)
  add_test(NAME gui_play_in_emulator
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tessrin_gui.sh play_in_emulator ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(gui_play_in_emulator PROPERTIES LABELS emulator TIMEOUT 240 RESOURCE_LOCK tessrin_gui
    FIXTURES_REQUIRED emulator_processes ENVIRONMENT ZT_EMULATOR_TESTS=${CMAKE_BINARY_DIR})
endif()
