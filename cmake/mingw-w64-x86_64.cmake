# Cross-building for 64-bit Windows with Debian's MinGW-w64 toolchain.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZT_WINDOWS_PREFIX=<libraries> ...
# ZT_WINDOWS_PREFIX is the folder that holds the Windows builds of the
# libraries (include/, lib/, lib/pkgconfig/). The programs link statically:
# besides the system's own DLLs they need nothing next to them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZT_MINGW x86_64-w64-mingw32)
# The POSIX thread model: the C++ standard library then has std::thread and
# its kin, and winpthread links in statically.
set(CMAKE_C_COMPILER ${ZT_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZT_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZT_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZT_MINGW} ${ZT_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
