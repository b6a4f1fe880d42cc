# Shared part of the MinGW-w64 toolchain files: they set
# VELATURO_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR, then include this.
# The -posix compilers are needed: the win32 thread variant has no
# std::mutex, which GoogleTest uses. Everything is linked statically so the
# programs run under Wine without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${VELATURO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELATURO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VELATURO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELATURO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# What is shipped is optimised: a new build folder is a Release build unless
# told otherwise (scripts/windows-package asks for one in any case).
set(CMAKE_BUILD_TYPE_INIT Release)

# The Firebird client headers are the same for every platform: the cross
# build takes the host's (Debian's firebird-dev: firebird/ and ibase.h with
# its companions) from a folder that holds only them, so that no other
# header of the host reaches the MinGW build.
if(NOT DEFINED VELATURO_FIREBIRD_INCLUDE_DIR AND EXISTS /usr/include/firebird/Interface.h)
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/firebird-include")
    foreach(_header firebird ibase.h iberror.h ib_util.h)
        file(CREATE_LINK "/usr/include/${_header}" "${CMAKE_BINARY_DIR}/firebird-include/${_header}"
             SYMBOLIC)
    endforeach()
    set(VELATURO_FIREBIRD_INCLUDE_DIR "${CMAKE_BINARY_DIR}/firebird-include" CACHE PATH
        "Folder holding firebird/Interface.h")
endif()
