# Cross-builds a static talvex.exe for 64-bit Windows with MinGW-w64:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TALVEX_MINGW x86_64-w64-mingw32)
# The -posix compilers, whatever the system's alternatives point at.
set(CMAKE_C_COMPILER ${TALVEX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALVEX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TALVEX_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TALVEX_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static: the executable imports nothing but KERNEL32.dll and msvcrt.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
