/* The smallest Windows program that does the logon job of
 * `velaturo.exe "<parameters>" --sync`, written only as the yardstick of
 * bench/windows-sync: fbclient.dll and Win32 called directly, no checks
 * beyond what the job needs.
 *
 *   sincronizza_minima_win32 SERVER:ALIAS USER USER_CODE   (password in ISC_PASSWORD)
 *
 * The job: attach, read the user's colour and switch from TABX in one
 * read-only transaction, detach; read the desktop colour from the registry;
 * with the switch on and the colours different, write the registry value,
 * set COLOR_BACKGROUND and broadcast WM_SYSCOLORCHANGE. It ends as
 * `velaturo.exe --sync` does: once everything is committed, detached and
 * flushed, with _Exit, without the exit handlers (the client's among them). */
#include "registro_minimo_windows.h"
#include "tabx_minima.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    const char *password = getenv("ISC_PASSWORD");
    if (argc != 4 || password == NULL) {
        fprintf(stderr, "usage: ISC_PASSWORD=... %s SERVER:ALIAS USER USER_CODE\n", argv[0]);
        return 2;
    }
    char colore[16], interruttore[16];
    isc_db_handle db = LeggiTabx(argv[1], argv[2], password, strtol(argv[3], NULL, 10), colore, interruttore);
    Stacca(&db);

    const long desktop = LeggiColoreRegistro();
    char *fine;
    const long corvida = strtol(colore, &fine, 16);
    if (strcmp(interruttore, "1") == 0 && strlen(colore) == 6 && *fine == '\0' && corvida != desktop) {
        const int r = (int)(corvida >> 16) & 0xFF, g = (int)(corvida >> 8) & 0xFF, b = (int)corvida & 0xFF;
        wchar_t testo[32];
        const int n = swprintf(testo, 32, L"%d %d %d", r, g, b);
        HKEY chiave;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, NULL, 0, KEY_WRITE, NULL,
                            &chiave, NULL) == ERROR_SUCCESS) {
            RegSetValueExW(chiave, L"Background", 0, REG_SZ, (const BYTE *)testo,
                           (DWORD)((n + 1) * sizeof(wchar_t)));
            RegCloseKey(chiave);
        }
        const INT elemento = COLOR_BACKGROUND;
        const COLORREF valore = RGB(r, g, b);
        SetSysColors(1, &elemento, &valore);
        PostMessageW(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    }
    fflush(NULL);
    _Exit(0);
}
