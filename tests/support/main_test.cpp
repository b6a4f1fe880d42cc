#include "tests/support/ambiente.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Test entry for the tests that use the database and the desktop: a private
// GSettings keyfile and the test display for the whole process.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TAmbienteDesktop ambiente;
    QCoreApplication applicazione(argc, argv);
    return RUN_ALL_TESTS();
}
