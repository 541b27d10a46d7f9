# A test program of the Windows build, run through wine by make
# windows-check: the stand-in emulator that F5 starts in tessrin.exe.
add_executable(argv-recorder ${CMAKE_CURRENT_LIST_DIR}/argv_recorder.cpp)
target_compile_options(argv-recorder PRIVATE ${ZT_WARNINGS})
