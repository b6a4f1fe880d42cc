find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Network Test)
find_package(PkgConfig REQUIRED)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
find_package(X11 REQUIRED)

# Services the tests run against, started and stopped by CTest fixtures.
include(${PROJECT_SOURCE_DIR}/cmake/FirebirdFixture.cmake)
add_test(NAME xvfb_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-server start ${CMAKE_BINARY_DIR}/xvfb)
add_test(NAME xvfb_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/xvfb-server stop ${CMAKE_BINARY_DIR}/xvfb)
# Xfce's settings daemon on a private session bus, and a second one whose
# administrator has locked the desktop's settings.
foreach(bus xfconf xfconf_locked)
    set(opzioni)
    if(bus STREQUAL xfconf_locked)
        set(opzioni --locked)
    endif()
    add_test(NAME ${bus}_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/xfconf-server start
             ${CMAKE_BINARY_DIR}/${bus} ${opzioni})
    add_test(NAME ${bus}_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/xfconf-server stop ${CMAKE_BINARY_DIR}/${bus})
    set_tests_properties(${bus}_start PROPERTIES FIXTURES_SETUP "Xfconf;Servizi;ServiziPlasma")
    set_tests_properties(${bus}_stop PROPERTIES FIXTURES_CLEANUP "Xfconf;Servizi;ServiziPlasma")
endforeach()
# A private Plasma session (X server, session bus, shell), only for the
# tests that need it.
add_test(NAME plasma_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/plasma-server start ${CMAKE_BINARY_DIR}/plasma)
add_test(NAME plasma_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/plasma-server stop ${CMAKE_BINARY_DIR}/plasma)
set_tests_properties(plasma_start PROPERTIES FIXTURES_SETUP "Plasma;ServiziPlasma")
set_tests_properties(plasma_stop PROPERTIES FIXTURES_CLEANUP "Plasma;ServiziPlasma")
# One fixture and one lock name for all services, because discovered tests
# take each property as a single value: Servizi, and ServiziPlasma for the
# tests that need the Plasma session too.
set_tests_properties(firebird_start PROPERTIES FIXTURES_SETUP "Firebird;Servizi;ServiziPlasma")
set_tests_properties(firebird_stop PROPERTIES FIXTURES_CLEANUP "Firebird;Servizi;ServiziPlasma")
set_tests_properties(xvfb_start PROPERTIES FIXTURES_SETUP "Xvfb;Servizi;ServiziPlasma")
set_tests_properties(xvfb_stop PROPERTIES FIXTURES_CLEANUP "Xvfb;Servizi;ServiziPlasma")
# Every test has one label: `fast` needs no service and runs in seconds,
# `services` needs the servers and desktops above (their set-up and clean-up
# too, so that `ctest -L services` starts and stops them).
set_tests_properties(firebird_start firebird_stop xvfb_start xvfb_stop xfconf_start xfconf_stop
                     xfconf_locked_start xfconf_locked_stop plasma_start plasma_stop
                     PROPERTIES LABELS services)

# Text and colour conversions: nothing but that code, no services.
add_executable(plain_tests ${VELATURO_PLAIN_TEST_SOURCES} errore_sistema_linux_test.cpp)
target_link_libraries(plain_tests PRIVATE velaturo_colours velaturo_testo_registro velaturo_parameters GTest::gtest_main)
gtest_discover_tests(plain_tests PROPERTIES LABELS fast)

# The parameters and the command line: no services.
add_executable(parameter_tests parametri_test.cpp parametri_linux_test.cpp)
target_link_libraries(parameter_tests PRIVATE velaturo_command_line GTest::gtest_main)
gtest_discover_tests(parameter_tests PROPERTIES LABELS fast)

# The desktop background layer alone, run as a child process by the tests.
add_executable(sonda_desktop support/sonda_desktop.cpp)
target_link_libraries(sonda_desktop PRIVATE velaturo_desktop)
# What the screen shows, read from the X side; for the drawers' tests and
# scripts/drawer-server.
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_executable(sonda_schermo support/sonda_schermo.cpp)
target_link_libraries(sonda_schermo PRIVATE Qt6::Gui X11::X11)
target_include_directories(sonda_schermo PRIVATE ${PROJECT_SOURCE_DIR})

add_library(velaturo_test_support STATIC
    support/ambiente.cpp
    support/server_firebird.cpp
    support/desktop_gsettings_test.cpp
    support/desktop_x11_test.cpp
    support/desktop_xfconf_test.cpp
    support/guasti.cpp
    support/inoltro.cpp
    support/prese_linux.cpp
    support/tabella.cpp
)
target_compile_definitions(velaturo_test_support PUBLIC VELATURO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(velaturo_test_support PUBLIC velaturo_logon velaturo_ui_comune GTest::gtest
                      PRIVATE PkgConfig::GIO X11::X11)
velaturo_export_headers(velaturo_test_support)

# Tests on the real server and the real desktop. They share TABX and the
# desktop, so they run one at a time.
function(velaturo_service_tests target)
    add_executable(${target} ${ARGN} support/main_test.cpp)
    target_link_libraries(${target} PRIVATE velaturo_test_support Qt6::Network)
    add_dependencies(${target} velaturo)
    gtest_discover_tests(${target}
        PROPERTIES
            FIXTURES_REQUIRED Servizi
            RESOURCE_LOCK servizi
            ENVIRONMENT "VELATURO_BUILD_DIR=${CMAKE_BINARY_DIR}"
            TIMEOUT 120
            LABELS services)
endfunction()

velaturo_service_tests(settings_tests impostazioni_test.cpp)
velaturo_service_tests(desktop_tests sfondo_linux_test.cpp sfondo_desktop_test.cpp)
add_dependencies(desktop_tests sonda_desktop)
velaturo_service_tests(startup_tests avvio_test.cpp comandi_test.cpp sincronizza_test.cpp caricamento_test.cpp
                       accordo_test.cpp segui_cambi_reale_test.cpp)
# The follow mode: a server restart and the tries after it take longer.
add_executable(follow_tests segui_test.cpp support/main_test.cpp)
target_link_libraries(follow_tests PRIVATE velaturo_test_support Qt6::Network)
add_dependencies(follow_tests velaturo)
gtest_discover_tests(follow_tests
    PROPERTIES
        FIXTURES_REQUIRED Servizi
        RESOURCE_LOCK servizi
        ENVIRONMENT "VELATURO_BUILD_DIR=${CMAKE_BINARY_DIR}"
        TIMEOUT 300
        LABELS services)
# The follower's rules as tables, its reconnection's backoff and its loop
# against a channel of the tests' own: no services, and nothing but cambi/.
add_executable(follow_rule_tests ritardo_riconnessione_test.cpp segui_cambi_test.cpp)
target_link_libraries(follow_rule_tests PRIVATE velaturo_cambi GTest::gtest_main)
gtest_discover_tests(follow_rule_tests PROPERTIES LABELS fast)
# The Plasma session and a session no backend knows. A test that starts the
# shell again waits as plasma-server does, up to 180 s on a cold loaded
# machine, and names the step: the test's own bound lies beyond that.
add_executable(session_desktop_tests sessione_desktop_test.cpp support/main_test.cpp)
target_link_libraries(session_desktop_tests PRIVATE velaturo_test_support Qt6::Network)
add_dependencies(session_desktop_tests velaturo sonda_desktop)
gtest_discover_tests(session_desktop_tests
    PROPERTIES
        FIXTURES_REQUIRED ServiziPlasma
        RESOURCE_LOCK servizi
        ENVIRONMENT "VELATURO_BUILD_DIR=${CMAKE_BINARY_DIR}"
        TIMEOUT 300
        LABELS services)
include(${CMAKE_CURRENT_SOURCE_DIR}/finestra.cmake OPTIONAL)
target_compile_definitions(startup_tests PRIVATE VELATURO_VERSIONE="${PROJECT_VERSION}")

# Tests in a private mount namespace with a /dev and an /etc of their own
# (unshare, tests/spazio_privato.sh): the system's log, syslog's datagrams
# received at /dev/log; and the check, with the site's files under /etc.
function(velaturo_private_tests target)
    add_executable(${target} ${ARGN} support/main_test.cpp)
    target_link_libraries(${target} PRIVATE velaturo_test_support Qt6::Network)
    add_dependencies(${target} velaturo)
    add_test(NAME ${target}
             COMMAND unshare -rm ${CMAKE_CURRENT_SOURCE_DIR}/spazio_privato.sh $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES
        FIXTURES_REQUIRED Servizi
        RESOURCE_LOCK servizi
        ENVIRONMENT "VELATURO_BUILD_DIR=${CMAKE_BINARY_DIR}"
        TIMEOUT 300
        LABELS services)
endfunction()
velaturo_private_tests(system_log_tests registro_sistema_test.cpp)
velaturo_private_tests(check_tests verifica_test.cpp)

# The start-up's and the commands' rules against a store and a desktop of the
# tests' own: no services.
add_executable(rules_tests regole_test.cpp comandi_regole_test.cpp)
target_link_libraries(rules_tests PRIVATE velaturo_test_support GTest::gtest_main)
gtest_discover_tests(rules_tests PROPERTIES LABELS fast)
include(${CMAKE_CURRENT_SOURCE_DIR}/disegnatori.cmake)
