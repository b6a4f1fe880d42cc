#include "tests/support/ambiente.h"
#include "ui/traduzioni_qt.h"

#include <QApplication>

#include <gtest/gtest.h>

// Test entry for the window's tests: a private GSettings keyfile and the test
// display for the desktop, and a QApplication for the widgets. Listing the
// tests (as the build does, without the test environment) needs neither.
int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    TAmbienteDesktop ambiente; // before Qt, which may read GSettings too
    QApplication applicazione(argc, argv);
    CaricaTraduzioniQt(applicazione); // as the program's entry does
    return RUN_ALL_TESTS();
}
