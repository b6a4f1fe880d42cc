# A private Firebird server for the tests that need one.
#
# Include this file once, after enable_testing(). It adds two tests,
# firebird_start and firebird_stop, that CTest runs before the first and after
# the last test of the fixture "Firebird" (also when tests fail, and also for
# a subset picked with -R). The server's connection values are in
# firebird/env under the build folder, lines of the form export NAME='value'
# (see scripts/firebird-server).

include_guard(GLOBAL)

set(VELATURO_FIREBIRD_DIR "${CMAKE_BINARY_DIR}/firebird")
set(VELATURO_FIREBIRD_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../scripts/firebird-server")
cmake_path(NORMAL_PATH VELATURO_FIREBIRD_SCRIPT)

add_test(NAME firebird_start
         COMMAND "${VELATURO_FIREBIRD_SCRIPT}" start "${VELATURO_FIREBIRD_DIR}")
# The first start creates the security database and four databases: on a
# cold machine under load that alone may take minutes; the script's own
# waits name the step that did not come well before this bound.
set_tests_properties(firebird_start PROPERTIES
    FIXTURES_SETUP Firebird
    TIMEOUT 300)

add_test(NAME firebird_stop
         COMMAND "${VELATURO_FIREBIRD_SCRIPT}" stop "${VELATURO_FIREBIRD_DIR}")
set_tests_properties(firebird_stop PROPERTIES
    FIXTURES_CLEANUP Firebird
    TIMEOUT 30)
