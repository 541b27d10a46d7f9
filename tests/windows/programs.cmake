# Test programs of the Windows build, run through wine by make windows-check:
# F5's play-test as the Windows editor runs it, and a stand-in emulator.
add_executable(play-check ${CMAKE_CURRENT_LIST_DIR}/play_check.cpp)
target_link_libraries(play-check PRIVATE zt_editor_core zt_converter)
add_executable(argv-recorder ${CMAKE_CURRENT_LIST_DIR}/argv_recorder.cpp)
