# Cross build for 32-bit Windows with MinGW-w64 from a Debian host, to check
# that the code compiles and links for the 32-bit target. There is no
# emulator: 32-bit programs cannot run on the build machines, so the tests
# are built but not run. See toolchain-mingw-x86_64.cmake for the choices.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(VELATURO_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${VELATURO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELATURO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELATURO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELATURO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
