# A private Firebird server for the tests that need one.
#
# Include this file once, after enable_testing(). It adds two tests,
# firebird_start and firebird_stop, that CTest runs before the first and after
# the last test needing the server (also when tests fail, and also for a
# subset picked with -R). A test declares the need with
#
#     velaturo_requires_firebird(<test name>)
#
# in the directory where the test is added. The test then finds the file named
# by the environment variable VELATURO_FIREBIRD_ENV, holding lines of the form
# export NAME='value' (see scripts/firebird-server). Tests discovered at test
# time, as with gtest_discover_tests(), get the same through
#
#     gtest_discover_tests(<target> PROPERTIES ${VELATURO_FIREBIRD_TEST_PROPERTIES})

include_guard(GLOBAL)

set(VELATURO_FIREBIRD_DIR "${CMAKE_BINARY_DIR}/firebird")
set(VELATURO_FIREBIRD_ENV_FILE "${VELATURO_FIREBIRD_DIR}/env")
set(VELATURO_FIREBIRD_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../scripts/firebird-server")
cmake_path(NORMAL_PATH VELATURO_FIREBIRD_SCRIPT)
set(VELATURO_FIREBIRD_TEST_PROPERTIES
    FIXTURES_REQUIRED Firebird
    ENVIRONMENT "VELATURO_FIREBIRD_ENV=${VELATURO_FIREBIRD_ENV_FILE}")

add_test(NAME firebird_start
         COMMAND "${VELATURO_FIREBIRD_SCRIPT}" start "${VELATURO_FIREBIRD_DIR}")
set_tests_properties(firebird_start PROPERTIES
    FIXTURES_SETUP Firebird
    TIMEOUT 60)

add_test(NAME firebird_stop
         COMMAND "${VELATURO_FIREBIRD_SCRIPT}" stop "${VELATURO_FIREBIRD_DIR}")
set_tests_properties(firebird_stop PROPERTIES
    FIXTURES_CLEANUP Firebird
    TIMEOUT 30)

# Makes TEST_NAME run while the server is up and tells it where the connection
# values are. Call it in the directory that added the test.
function(velaturo_requires_firebird test_name)
    set_property(TEST "${test_name}" APPEND PROPERTY FIXTURES_REQUIRED Firebird)
    set_property(TEST "${test_name}" APPEND PROPERTY ENVIRONMENT
                 "VELATURO_FIREBIRD_ENV=${CMAKE_BINARY_DIR}/firebird/env")
endfunction()
