#pragma once

#include <windows.h>

// The one event the program reports in the Application event log: its
// message is the report's text as it is (entry/messaggi_eventi.mc, built
// into the program, which the installer names as the source's message file).
inline constexpr DWORD IdEventoVelaturo = 1;

// The event source the entries carry, which the installer registers.
inline constexpr const wchar_t *SorgenteEventiWindows = L"Velaturo";
