// Helper of scripts/windows-tests, not a test. Asking for the desktop window
// makes Wine start its desktop process, which then inherits this program's
// standard handles and lives as long as some program uses the desktop.
//
//   tieni_desktop.exe           returns once the desktop process is up
//   tieni_desktop.exe --resta   then stays, keeping it up, until ended
//   tieni_desktop.exe --finche FILE   stays until FILE exists (a test's own
//                                     virtual desktop, ended by the test)
#include <windows.h>

#include <cstring>

int main(int argc, char **argv)
{
    GetDesktopWindow();
    if (argc > 1 && std::strcmp(argv[1], "--resta") == 0)
        Sleep(INFINITE);
    if (argc > 2 && std::strcmp(argv[1], "--finche") == 0) {
        while (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES)
            Sleep(100);
    }
    return 0;
}
