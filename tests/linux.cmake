find_package(GTest REQUIRED)

add_executable(plain_tests ${VELATURO_PLAIN_TEST_SOURCES})
target_link_libraries(plain_tests PRIVATE velaturo_colours GTest::gtest_main)
gtest_discover_tests(plain_tests)
