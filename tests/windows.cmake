# Windows tests, run under Wine when cross building (see
# scripts/windows-tests). An installed GoogleTest is used when there is one;
# otherwise it is built from sources, by default Debian's.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
    set(VELATURO_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
    if(NOT EXISTS "${VELATURO_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
        message(STATUS "GoogleTest not found: the tests are not built. Install it (CMake "
                       "package GTest), or set VELATURO_GOOGLETEST_SOURCE_DIR to its sources.")
        return()
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    # Only matters to MSVC: the same C runtime as the rest of the program.
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${VELATURO_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest
                     EXCLUDE_FROM_ALL)
endif()

# The tests are listed by running each program (under the emulator when cross
# building) when CTest starts, not at build time, so that building needs no
# Wine prefix.
set(VELATURO_DISCOVERY DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

add_executable(plain_tests
    ${VELATURO_PLAIN_TEST_SOURCES}
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_link_libraries(plain_tests PRIVATE velaturo_colour_text GTest::gtest)
gtest_discover_tests(plain_tests ${VELATURO_DISCOVERY})

# The command line and the parameter sources.
add_executable(parameter_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/parametri_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_link_libraries(parameter_tests PRIVATE velaturo_app GTest::gtest)
# The password file's rules are the owner-only permissions of POSIX; Windows
# refuses a password file altogether, so those cases do not apply here.
gtest_discover_tests(parameter_tests ${VELATURO_DISCOVERY}
    TEST_FILTER "-Sources/CredenzialiTest.*")

# The desktop background backend on the real registry and system colours.
# Those are shared by every process of the session, so these tests take a
# lock and never run side by side.
add_executable(sfondo_desktop_windows_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/sfondo_desktop_windows_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_compile_definitions(sfondo_desktop_windows_tests PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(sfondo_desktop_windows_tests PRIVATE
    velaturo_colours GTest::gtest advapi32 user32 ntdll)
gtest_discover_tests(sfondo_desktop_windows_tests ${VELATURO_DISCOVERY}
    PROPERTIES RESOURCE_LOCK velaturo_colori_desktop)

# Used by scripts/windows-tests to start Wine's desktop process before the
# tests and keep it up while they run.
add_executable(tieni_desktop ${CMAKE_CURRENT_SOURCE_DIR}/windows/tieni_desktop.cpp)
target_link_libraries(tieni_desktop PRIVATE user32)

# The program's start as a process: velaturo_prova.exe runs the entry's
# command line code and the silent mode, as a GUI-subsystem program like the
# real one. The tests share the user's log file, so they take a lock.
add_executable(velaturo_prova WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/windows/velaturo_prova.cpp)
target_link_libraries(velaturo_prova PRIVATE velaturo_app)
if(MSVC)
    target_link_options(velaturo_prova PRIVATE /ENTRY:mainCRTStartup)
endif()
add_executable(avvio_windows_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/avvio_windows_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_compile_definitions(avvio_windows_tests PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(avvio_windows_tests PRIVATE GTest::gtest ntdll shell32 ole32)
add_dependencies(avvio_windows_tests velaturo_prova)
gtest_discover_tests(avvio_windows_tests ${VELATURO_DISCOVERY}
    PROPERTIES RESOURCE_LOCK velaturo_registro_log)

# The window, run as the program against the test server (the Firebird
# fixture, reached over TCP on 127.0.0.1) with the real Windows client
# library, and driven through the system's input queue. It needs
# fbclient.dll for 64-bit Windows with firebird.msg beside it; both are
# copied next to the program and the tests.
set(VELATURO_FBCLIENT_DLL "" CACHE FILEPATH
    "fbclient.dll for 64-bit Windows, for the tests that run the program against the test server")
if(VELATURO_FBCLIENT_DLL)
    get_filename_component(_velaturo_fbclient_dir "${VELATURO_FBCLIENT_DLL}" DIRECTORY)
    find_file(VELATURO_FIREBIRD_MSG firebird.msg
        HINTS "${_velaturo_fbclient_dir}" /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/firebird/3.0
              /usr/lib/x86_64-linux-gnu/firebird/3.0
        NO_CMAKE_FIND_ROOT_PATH
        DOC "The Firebird client's messages (Debian: libfbclient2)")
    foreach(_cartella ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
        file(COPY "${VELATURO_FBCLIENT_DLL}" "${VELATURO_FIREBIRD_MSG}" DESTINATION "${_cartella}")
    endforeach()

    include(${PROJECT_SOURCE_DIR}/cmake/FirebirdFixture.cmake)

    add_library(velaturo_test_server STATIC
        ${CMAKE_CURRENT_SOURCE_DIR}/support/server_firebird.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/support/tabella.cpp
    )
    target_link_libraries(velaturo_test_server PUBLIC velaturo_settings GTest::gtest)
    velaturo_export_headers(velaturo_test_server)

    add_executable(finestra_windows_tests
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/finestra_windows_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
    )
    target_compile_definitions(finestra_windows_tests PRIVATE
        UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
    target_link_libraries(finestra_windows_tests PRIVATE
        velaturo_test_server velaturo_ui_win32 GTest::gtest user32 gdi32 advapi32)
    add_dependencies(finestra_windows_tests velaturo)
    # The window takes the keyboard and the desktop colour: one test at a
    # time, never beside the other tests of the desktop colour.
    gtest_discover_tests(finestra_windows_tests ${VELATURO_DISCOVERY}
        PROPERTIES
            FIXTURES_REQUIRED Firebird
            RESOURCE_LOCK velaturo_colori_desktop
            ENVIRONMENT "VELATURO_BUILD_DIR=Z:${CMAKE_BINARY_DIR}"
            TIMEOUT 180)
else()
    message(STATUS "VELATURO_FBCLIENT_DLL is not set: the window's tests against the test "
                   "server are not built.")
endif()
