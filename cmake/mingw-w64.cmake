# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-win32).
# Used by the "windows" preset: cmake --preset windows && cmake --build --preset windows
# The win32 thread model: the game runs on one thread, and the C++ runtime's few locks (locale set-up,
# local statics) then use Windows' own, where the posix model links the winpthreads library into
# pisica.exe, 13 KB of the 1 MB it must stay under. A build directory made with another compiler must be
# made anew (CMake keeps the compiler it found first).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-win32)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-win32)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

# Libraries and packages come from the Windows sysroot only; the build's own tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
