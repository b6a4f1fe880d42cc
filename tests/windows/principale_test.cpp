// Entry of the Windows test programs. The C runtime writes "\n" to standard
// output as "\r\n"; CMake reads the test list from that output and expects
// bare line feeds, so standard output is put in binary mode first.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

int main(int argc, char **argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
