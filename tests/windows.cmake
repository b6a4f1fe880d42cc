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

# What the Windows tests share: the test server's description, TABX arranged
# through the Firebird client, and starting the program as a process.
add_library(velaturo_test_windows STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/support/server_firebird.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/tabella.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/inoltro.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/prese_windows.cpp
)
target_link_libraries(velaturo_test_windows PUBLIC velaturo_settings GTest::gtest PRIVATE ws2_32)
velaturo_export_headers(velaturo_test_windows)

# Under Wine every test program runs through tests/windows/sotto_wine.sh,
# which starts again a program that Wine handed back without running it; it
# is given the toolchain's emulator first.
if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_SOURCE_DIR}/windows/sotto_wine.sh
                                      ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

# The tests are listed by running each program (under the emulator when cross
# building) when CTest starts, not at build time, so that building needs no
# Wine prefix.
set(VELATURO_DISCOVERY DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
# Every test here has the label `wine` (ctest -L wine), the Firebird
# fixture's set-up and clean-up too.

add_executable(plain_tests
    ${VELATURO_PLAIN_TEST_SOURCES}
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/errore_sistema_windows_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_link_libraries(plain_tests PRIVATE velaturo_colours velaturo_testo_registro velaturo_parameters GTest::gtest)
gtest_discover_tests(plain_tests ${VELATURO_DISCOVERY} PROPERTIES LABELS wine)

# The command line and the parameter sources.
add_executable(parameter_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/parametri_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_link_libraries(parameter_tests PRIVATE velaturo_command_line GTest::gtest)
# The password file's rules are the owner-only permissions of POSIX; Windows
# refuses a password file altogether, so those cases do not apply here.
gtest_discover_tests(parameter_tests ${VELATURO_DISCOVERY}
    TEST_FILTER "-Sources/CredenzialiTest.*"
    PROPERTIES LABELS wine)

# The desktop background backend on the real registry and system colours.
# Those are shared by every process of the session, so these tests take the
# lock of the session's shared state and never run side by side with the
# other tests that change it. (One lock name for all: a discovered test takes
# the property as a single value.)
add_executable(sfondo_desktop_windows_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/sfondo_desktop_windows_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/immagine_desktop_windows_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_compile_definitions(sfondo_desktop_windows_tests PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(sfondo_desktop_windows_tests PRIVATE
    velaturo_desktop GTest::gtest advapi32 user32 ntdll)
target_include_directories(sfondo_desktop_windows_tests PRIVATE ${PROJECT_SOURCE_DIR})
gtest_discover_tests(sfondo_desktop_windows_tests ${VELATURO_DISCOVERY}
    PROPERTIES RESOURCE_LOCK velaturo_sessione LABELS wine)

# Used by scripts/windows-tests to start Wine's desktop process before the
# tests and keep it up while they run.
add_executable(tieni_desktop ${CMAKE_CURRENT_SOURCE_DIR}/windows/tieni_desktop.cpp)
target_link_libraries(tieni_desktop PRIVATE user32)

# The program's start as a process: velaturo_prova.exe runs the entry's
# command line code and the silent mode, as a GUI-subsystem program like the
# real one. The tests share the user's log file, so they take the lock of the
# session's shared state.
add_executable(velaturo_prova WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/windows/velaturo_prova.cpp)
target_link_libraries(velaturo_prova PRIVATE velaturo_logon velaturo_command_line)
if(MSVC)
    target_link_options(velaturo_prova PRIVATE /ENTRY:mainCRTStartup)
endif()
add_executable(avvio_windows_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/avvio_windows_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
)
target_compile_definitions(avvio_windows_tests PRIVATE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(avvio_windows_tests PRIVATE velaturo_test_windows ntdll shell32 ole32 advapi32)
add_dependencies(avvio_windows_tests velaturo_prova)
gtest_discover_tests(avvio_windows_tests ${VELATURO_DISCOVERY}
    PROPERTIES RESOURCE_LOCK velaturo_sessione LABELS wine)

# The package folder's program (packaging/windows) against the test server:
# the silent mode end to end, and the MSI installed and removed by Wine's
# msiexec. Both need the Firebird client for Windows (VELATURO_FIREBIRD_DIR).
if(TARGET velaturo_pacchetto)
    include(${PROJECT_SOURCE_DIR}/cmake/FirebirdFixture.cmake)
    set_tests_properties(firebird_start firebird_stop PROPERTIES LABELS wine)

    add_executable(sincronizza_windows_tests
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/sincronizza_windows_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
    )
    target_compile_definitions(sincronizza_windows_tests PRIVATE
        UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
    target_link_libraries(sincronizza_windows_tests PRIVATE
        velaturo_test_windows advapi32 user32 ntdll shell32 ole32)
    add_executable(colore_sistema ${CMAKE_CURRENT_SOURCE_DIR}/windows/colore_sistema.cpp)
    target_link_libraries(colore_sistema PRIVATE user32)
    add_dependencies(sincronizza_windows_tests velaturo_pacchetto colore_sistema)
    # Wine's drive Z: is the root of the build machine's file system.
    gtest_discover_tests(sincronizza_windows_tests ${VELATURO_DISCOVERY}
        PROPERTIES
            FIXTURES_REQUIRED Firebird
            RESOURCE_LOCK velaturo_sessione
            ENVIRONMENT "VELATURO_BUILD_DIR=Z:${CMAKE_BINARY_DIR}"
            TIMEOUT 120
            LABELS wine)

    # The follow mode, from the package folder against the test server: it
    # writes the user's registry colour, so never beside the other tests of
    # the session.
    add_executable(segui_windows_tests
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/segui_windows_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
    )
    target_compile_definitions(segui_windows_tests PRIVATE
        UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX VELATURO_SOURCE_DIR="Z:${PROJECT_SOURCE_DIR}")
    target_link_libraries(segui_windows_tests PRIVATE velaturo_test_windows advapi32 user32 ntdll shell32 ole32)
    add_dependencies(segui_windows_tests velaturo_pacchetto)
    gtest_discover_tests(segui_windows_tests ${VELATURO_DISCOVERY}
        PROPERTIES
            FIXTURES_REQUIRED Firebird
            RESOURCE_LOCK velaturo_sessione
            ENVIRONMENT "VELATURO_BUILD_DIR=Z:${CMAKE_BINARY_DIR}"
            TIMEOUT 240
            LABELS wine)

    # The window, run from the package folder against the test server and
    # driven through the system's input queue. It takes the keyboard and
    # the desktop colour: one test at a time, never beside the other tests
    # of the session.
    add_executable(finestra_windows_tests
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/finestra_windows_test.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/windows/principale_test.cpp
    )
    target_compile_definitions(finestra_windows_tests PRIVATE
        UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
    target_link_libraries(finestra_windows_tests PRIVATE
        velaturo_test_windows velaturo_ui_win32 user32 gdi32 advapi32)
    add_dependencies(finestra_windows_tests velaturo_pacchetto)
    gtest_discover_tests(finestra_windows_tests ${VELATURO_DISCOVERY}
        PROPERTIES
            FIXTURES_REQUIRED Firebird
            RESOURCE_LOCK velaturo_sessione
            ENVIRONMENT "VELATURO_BUILD_DIR=Z:${CMAKE_BINARY_DIR}"
            TIMEOUT 180
            LABELS wine)

    # A command's error box on the path a person takes, seen from the X
    # side: the window in a Wine virtual desktop, the mouse and keys of the
    # X server, the box read from the screen's pixels. The X keyboard goes
    # to whichever window is in front, and a program that another test
    # starts can take the front: alone.
    add_test(NAME box_errore_schermo_windows
             COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/windows/box_errore_schermo_test.py ${CMAKE_BINARY_DIR})
    set_tests_properties(box_errore_schermo_windows PROPERTIES
        FIXTURES_REQUIRED Firebird
        RUN_SERIAL TRUE
        TIMEOUT 240
        LABELS wine)

    # A desktop picture and the logon's /sync as a person sees the screen:
    # Wine's desktop in a virtual desktop of its own, read from the X side,
    # with a striped picture as the user's Wallpaper, turned off by the sync
    # or, with mantieni_immagine 1, kept. It changes the user's desktop
    # values and reads the screen: alone.
    add_test(NAME immagine_desktop_schermo_windows
             COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/windows/immagine_desktop_schermo_test.py ${CMAKE_BINARY_DIR})
    set_tests_properties(immagine_desktop_schermo_windows PROPERTIES
        FIXTURES_REQUIRED Firebird
        RUN_SERIAL TRUE
        TIMEOUT 300
        LABELS wine)

    if(TARGET velaturo_msi)
        add_test(NAME msi_windows
                 COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/msi_test.sh
                         ${VELATURO_MSI} ${VELATURO_MSI_SUCCESSIVO} ${PROJECT_VERSION})
        set_tests_properties(msi_windows PROPERTIES RESOURCE_LOCK velaturo_sessione TIMEOUT 300 LABELS wine)
    endif()
endif()
