// The program is a GUI-subsystem executable: started from a logon script it
// has no standard error unless the script redirects it, and no console of
// its own. The report goes to the redirected handle, or else to the
// console of the script (AttachConsole); and, since a logon script's
// console closes before anyone reads it, always to the user's log file and
// to the Application event log too, where an administrator sees every desk.
#include "reports/rapporto.h"

#include "common/utf16_windows.h"
#include "reports/eventi_windows.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

namespace {

struct TChiudiHandle
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using THandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, TChiudiHandle>;

THandle ApriFile(const std::wstring &percorso, DWORD accesso, DWORD creazione)
{
    HANDLE handle = CreateFileW(percorso.c_str(), accesso,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                creazione, FILE_ATTRIBUTE_NORMAL, nullptr);
    return THandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// A console gets UTF-16, whatever its code page; a file or a pipe UTF-8.
void Scrivi(HANDLE handle, const std::string &testo)
{
    DWORD modo = 0;
    DWORD scritti = 0;
    if (GetConsoleMode(handle, &modo)) {
        const std::wstring largo = Utf8InUtf16(testo);
        WriteConsoleW(handle, largo.data(), static_cast<DWORD>(largo.size()), &scritti, nullptr);
    } else {
        WriteFile(handle, testo.data(), static_cast<DWORD>(testo.size()), &scritti, nullptr);
    }
}

// The console of whoever started the program, if it has one: attached at
// the first write and kept until the process ends, so that the lines of a
// long answer (--check) all reach it. Refused also when the process has a
// console already: then that one.
HANDLE ConsoleDiChiHaAvviato()
{
    static const THandle console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
            return THandle();
        return ApriFile(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    }();
    return console.get();
}

// To the redirected standard handle (STD_ERROR_HANDLE, STD_OUTPUT_HANDLE), or
// else to the console of whoever started the program.
void ScriviAChiHaAvviato(const std::string &riga, DWORD gestoreStandard = STD_ERROR_HANDLE)
{
    const HANDLE standard = GetStdHandle(gestoreStandard);
    if (standard && standard != INVALID_HANDLE_VALUE) {
        Scrivi(standard, riga);
        return;
    }
    if (const HANDLE console = ConsoleDiChiHaAvviato())
        Scrivi(console, riga);
}

std::wstring CartellaRegistro()
{
    wchar_t *dati = nullptr;
    const HRESULT esito = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &dati);
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> libera(dati, CoTaskMemFree);
    if (FAILED(esito))
        return {};
    return std::wstring(dati) + L"\\Velaturo";
}

std::string Adesso()
{
    SYSTEMTIME ora;
    GetLocalTime(&ora);
    char testo[32];
    std::snprintf(testo, sizeof testo, "%04u-%02u-%02u %02u:%02u:%02u", ora.wYear, ora.wMonth,
                  ora.wDay, ora.wHour, ora.wMinute, ora.wSecond);
    return testo;
}

// One write per entry, at the end of the file, so that entries of programs
// running at once do not mix.
void AggiungiAlRegistro(const std::string &riga)
{
    const std::wstring cartella = CartellaRegistro();
    if (cartella.empty())
        return;
    CreateDirectoryW(cartella.c_str(), nullptr);
    if (const THandle file = ApriFile(cartella + L"\\velaturo.log", FILE_APPEND_DATA, OPEN_ALWAYS)) {
        const std::string voce = Adesso() + ' ' + riga;
        DWORD scritti = 0;
        WriteFile(file.get(), voce.data(), static_cast<DWORD>(voce.size()), &scritti, nullptr);
    }
}

// Every line ends in CR LF, also those of the database client's texts.
std::string ConRitornoACapo(std::string_view testo)
{
    std::string righe;
    for (std::size_t pos = 0; pos < testo.size(); ++pos) {
        if (testo[pos] == '\n' && (pos == 0 || testo[pos - 1] != '\r'))
            righe += '\r';
        righe += testo[pos];
    }
    return righe;
}

// One event of the source the installer registers; its message resource
// (velaturo.mc, in the program) shows the text as it is. Without the
// registration Windows still records the event, with a note that the
// source's texts are missing before the same text.
void AlRegistroEventi(WORD tipo, const std::string &testo)
{
    const HANDLE sorgente = RegisterEventSourceW(nullptr, SorgenteEventiWindows);
    if (sorgente == nullptr)
        return;
    const std::wstring largo = Utf8InUtf16(testo);
    const wchar_t *stringhe[] = {largo.c_str()};
    ReportEventW(sorgente, tipo, 0, IdEventoVelaturo, nullptr, 1, 0, stringhe, nullptr);
    DeregisterEventSource(sorgente);
}

void Segnala(std::string_view testo, WORD tipo)
{
    const std::string righe = ConRitornoACapo(testo);
    ScriviAChiHaAvviato(righe + "\r\n");
    AggiungiAlRegistro(righe + "\r\n");
    AlRegistroEventi(tipo, righe);
}

} // namespace

void SegnalaFallimento(std::string_view testo)
{
    Segnala(testo, EVENTLOG_ERROR_TYPE);
}

void SegnalaAvviso(std::string_view riga)
{
    Segnala(std::string(PrefissoAvvisi) + std::string(riga), EVENTLOG_WARNING_TYPE);
}

bool ScriviRisposta(std::string_view testo)
{
    ScriviAChiHaAvviato(ConRitornoACapo(testo), STD_OUTPUT_HANDLE);
    return true;
}
