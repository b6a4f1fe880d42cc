// Exits with the desktop background system colour as a process started now
// sees it. Under Wine a process keeps the system colours it has once read,
// so a test that set them itself asks a fresh process.
#include <windows.h>

int main()
{
    return static_cast<int>(GetSysColor(COLOR_BACKGROUND));
}
