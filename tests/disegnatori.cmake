# The real programs that draw the desktops, each in a private session of its
# own with Debian's default settings: GNOME Shell, xfdesktop and caja
# (scripts/drawer-server), Plasma's shell (scripts/plasma-server, a session
# apart from the Plasma fixture's). A fixture for each, so that a drawer's
# session starts while the other tests run; the tests share TABX with the
# other service tests, hence their lock.
add_executable(drawer_tests disegnatori_test.cpp support/main_test.cpp)
target_link_libraries(drawer_tests PRIVATE velaturo_test_support Qt6::Network)
add_dependencies(drawer_tests velaturo sonda_schermo)

set(velaturo_drawers gnome xfce mate plasma)
set(velaturo_drawer_cases_gnome Gnome)
set(velaturo_drawer_cases_xfce Xfce)
set(velaturo_drawer_cases_mate "MateConImmagine:MateSenzaImmagine")
set(velaturo_drawer_cases_plasma Plasma)
foreach(drawer ${velaturo_drawers})
    set(folder ${CMAKE_BINARY_DIR}/disegnatore_${drawer})
    set(fixture ServiziDisegnatore_${drawer})
    if(drawer STREQUAL plasma)
        add_test(NAME drawer_${drawer}_start COMMAND ${PROJECT_SOURCE_DIR}/scripts/plasma-server start ${folder})
        add_test(NAME drawer_${drawer}_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/plasma-server stop ${folder})
    else()
        add_test(NAME drawer_${drawer}_start
                 COMMAND ${PROJECT_SOURCE_DIR}/scripts/drawer-server start ${drawer} ${folder})
        add_test(NAME drawer_${drawer}_stop COMMAND ${PROJECT_SOURCE_DIR}/scripts/drawer-server stop ${folder})
    endif()
    # Up to 180 s for the drawer to show its picture on a cold machine.
    set_tests_properties(drawer_${drawer}_start PROPERTIES
        FIXTURES_SETUP ${fixture}
        ENVIRONMENT "VELATURO_SONDA_SCHERMO=${CMAKE_BINARY_DIR}/tests/sonda_schermo"
        TIMEOUT 400
        LABELS services)
    set_tests_properties(drawer_${drawer}_stop PROPERTIES FIXTURES_CLEANUP ${fixture} LABELS services)
    # The Firebird fixture's start and stop serve the drawer's tests too.
    foreach(step setup cleanup)
        if(step STREQUAL setup)
            set(test firebird_start)
        else()
            set(test firebird_stop)
        endif()
        string(TOUPPER "FIXTURES_${step}" property)
        get_test_property(${test} ${property} fixtures)
        set_tests_properties(${test} PROPERTIES ${property} "${fixtures};${fixture}")
    endforeach()
    string(REPLACE ":" ";" cases "${velaturo_drawer_cases_${drawer}}")
    set(filter)
    foreach(case ${cases})
        list(APPEND filter "*/${case}")
    endforeach()
    string(REPLACE ";" ":" filter "${filter}")
    # A test may start the session again (180 s at most) before its own
    # steps, each of which waits up to 60 s for the screen.
    gtest_discover_tests(drawer_tests
        TEST_FILTER "${filter}"
        PROPERTIES
            FIXTURES_REQUIRED ${fixture}
            RESOURCE_LOCK servizi
            ENVIRONMENT "VELATURO_BUILD_DIR=${CMAKE_BINARY_DIR}"
            TIMEOUT 600
            LABELS services)
endforeach()
