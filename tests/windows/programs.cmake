# A test program of the Windows build, run through wine by make
# windows-check: the stand-in emulator that F5 starts in tessrin.exe.
add_executable(argv-recorder ${CMAKE_CURRENT_LIST_DIR}/argv_recorder.cpp)
# start_watched on Windows: spawn-check.exe is its own stand-in emulator.
add_executable(spawn-check ${CMAKE_CURRENT_LIST_DIR}/spawn_check.cpp
  ${CMAKE_SOURCE_DIR}/editor/platform/spawn_windows.cpp ${CMAKE_SOURCE_DIR}/editor/platform/windows_command_line.cpp)
target_include_directories(spawn-check PRIVATE ${CMAKE_SOURCE_DIR})
