// Entry of the Windows test programs. The C runtime writes "\n" to standard
// output as "\r\n"; CMake reads the test list from that output and expects
// bare line feeds, so standard output is put in binary mode first.
//
// The tests that arrange TABX load the Firebird client from the build
// folder, above tests\, where it sits beside velaturo.exe: tests\ itself has
// none, so that the program started from there runs without one.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    std::wstring cartella(MAX_PATH, L'\0');
    cartella.resize(GetModuleFileNameW(nullptr, cartella.data(), MAX_PATH));
    cartella.erase(cartella.rfind(L'\\'));
    cartella.erase(cartella.rfind(L'\\') + 1);
    SetDllDirectoryW(cartella.c_str());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
