# The window's tests: real widgets on Qt's offscreen platform, with one
# screen of an ordinary desk (1920 x 1080), the real Firebird server and the
# real desktop backend on the test display.
add_executable(window_tests finestra_test.cpp avvio_parallelo_test.cpp support/main_finestra_test.cpp)
target_link_libraries(window_tests PRIVATE velaturo_ui velaturo_test_support Qt6::Test)
gtest_discover_tests(window_tests TEST_LIST window_tests_TESTS)

# gtest_discover_tests (CMake 3.25) flattens list values given in its
# PROPERTIES, whatever the escaping, so the properties are set by a file
# that CTest reads after the list of discovered tests. The lock is the one of
# the other tests on TABX and the desktop: they all run one at a time.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/window_tests_properties.cmake CONTENT [[
if(window_tests_TESTS)
    set_tests_properties(${window_tests_TESTS} PROPERTIES
        FIXTURES_REQUIRED "Firebird;Xvfb"
        RESOURCE_LOCK servizi
        ENVIRONMENT "VELATURO_BUILD_DIR=@CMAKE_BINARY_DIR@;QT_QPA_PLATFORM=offscreen:configfile=@CMAKE_CURRENT_SOURCE_DIR@/support/schermo-1920x1080.json"
        TIMEOUT 60
        LABELS services)
endif()
]] @ONLY)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_CURRENT_BINARY_DIR}/window_tests_properties.cmake)
