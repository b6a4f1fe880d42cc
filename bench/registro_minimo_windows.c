/* See registro_minimo_windows.h. */
#include "registro_minimo_windows.h"

#include <windows.h>

#include <stdio.h>
#include <wchar.h>

/* Parses the registry's text of three decimal numbers into one packed long, closing the key before
   any result is checked. */
long LeggiColoreRegistro(void)
{
    HKEY chiave;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, KEY_READ, &chiave) != ERROR_SUCCESS)
        return -1;
    wchar_t testo[64];
    /* One wchar_t is held back so the terminator added below fits even when the value fills the
       buffer. */
    DWORD dimensione = sizeof testo - sizeof(wchar_t), tipo = 0;
    const LONG esito = RegQueryValueExW(chiave, L"Background", NULL, &tipo, (BYTE *)testo, &dimensione);
    RegCloseKey(chiave);
    if (esito != ERROR_SUCCESS || tipo != REG_SZ)
        return -1;
    testo[dimensione / sizeof(wchar_t)] = L'\0';
    int r, g, b;
    if (swscanf(testo, L"%d %d %d", &r, &g, &b) != 3)
        return -1;
    /* "0 128 255" gives 0x0080FF; the masks keep each part to 8 bits. */
    return ((long)(r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
