# Cross build for 32-bit Windows with MinGW-w64 from a Debian host, to check
# that the code compiles and links for the 32-bit target. There is no
# emulator: 32-bit programs cannot run on the build machines, so the tests
# are built but not run.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VELATURO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
