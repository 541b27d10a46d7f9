# Test programs of the Windows build, run through wine by make windows-check:
# F5's play-test as the Windows editor runs it, and a stand-in emulator.
add_executable(play-check ${CMAKE_CURRENT_LIST_DIR}/play_check.cpp)
target_link_libraries(play-check PRIVATE zt_editor_core zt_converter)
target_compile_options(play-check PRIVATE ${ZT_WARNINGS})
add_executable(argv-recorder ${CMAKE_CURRENT_LIST_DIR}/argv_recorder.cpp)
target_compile_options(argv-recorder PRIVATE ${ZT_WARNINGS})
# start_watched on Windows: spawn-check.exe is its own stand-in emulator.
add_executable(spawn-check ${CMAKE_CURRENT_LIST_DIR}/spawn_check.cpp
  ${CMAKE_SOURCE_DIR}/editor/platform/spawn_windows.cpp ${CMAKE_SOURCE_DIR}/editor/platform/windows_command_line.cpp)
target_include_directories(spawn-check PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(spawn-check PRIVATE ${ZT_WARNINGS})
