#pragma once

// Helpers of the Windows tests that start the program as a process, the way
// Windows starts it, and read what it leaves behind.
#include "tests/support/server_firebird.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#include <winternl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct TChiudiHandle
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using THandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, TChiudiHandle>;

inline std::string Utf8(std::wstring_view testo)
{
    std::string risultato(4 * testo.size(), '\0');
    risultato.resize(WideCharToMultiByte(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()),
                                         risultato.data(), static_cast<int>(risultato.size()),
                                         nullptr, nullptr));
    return risultato;
}

inline std::wstring Largo(std::string_view testo)
{
    std::wstring risultato(testo.size(), L'\0');
    risultato.resize(MultiByteToWideChar(CP_UTF8, 0, testo.data(), static_cast<int>(testo.size()),
                                         risultato.data(), static_cast<int>(risultato.size())));
    return risultato;
}

// The package folder: velaturo.exe with fbclient.dll and firebird.msg.
// A known folder of the user or the system, created when missing.
inline std::filesystem::path CartellaNota(REFKNOWNFOLDERID id)
{
    wchar_t *cartella = nullptr;
    SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &cartella);
    const std::filesystem::path percorso(cartella);
    CoTaskMemFree(cartella);
    return percorso;
}

inline std::wstring CartellaPacchetto()
{
    return Largo(PercorsoServizio("pacchetto")) + L"\\";
}

inline std::wstring CartellaDeiProgrammi()
{
    std::wstring percorso(MAX_PATH, L'\0');
    percorso.resize(GetModuleFileNameW(nullptr, percorso.data(), MAX_PATH));
    return percorso.substr(0, percorso.rfind(L'\\') + 1);
}

// One argument quoted so that CommandLineToArgvW gives it back as it is.
inline std::wstring Quota(const std::wstring &argomento)
{
    std::wstring risultato = L"\"";
    std::size_t barre = 0;
    for (const wchar_t c : argomento) {
        if (c == L'\\') {
            ++barre;
            continue;
        }
        risultato.append(c == L'"' ? 2 * barre + 1 : barre, L'\\');
        barre = 0;
        risultato += c;
    }
    risultato.append(2 * barre, L'\\');
    return risultato + L'"';
}

// A program (by default velaturo_prova.exe beside the test) started with the
// given arguments; with pipes for its standard handles, or with none and no
// console, as Windows starts a GUI-subsystem program from a script.
class TProcessoProva
{
public:
    TProcessoProva(const std::vector<std::wstring> &argomenti, bool conPipe = true,
                   const std::wstring &programma = CartellaDeiProgrammi() + L"velaturo_prova.exe")
    {
        FRiga = Quota(programma);
        for (const std::wstring &argomento : argomenti)
            FRiga += L' ' + Quota(argomento);

        STARTUPINFOW avvio = {};
        avvio.cb = sizeof avvio;
        THandle ingressoFiglio, uscitaFiglio, erroriFiglio;
        if (conPipe) {
            SECURITY_ATTRIBUTES ereditabile = {sizeof ereditabile, nullptr, TRUE};
            HANDLE lettura = nullptr, scrittura = nullptr;
            CreatePipe(&lettura, &scrittura, &ereditabile, 0);
            ingressoFiglio.reset(lettura);
            FIngresso.reset(scrittura);
            CreatePipe(&lettura, &scrittura, &ereditabile, 0);
            FUscita.reset(lettura);
            uscitaFiglio.reset(scrittura);
            CreatePipe(&lettura, &scrittura, &ereditabile, 0);
            FErrori.reset(lettura);
            erroriFiglio.reset(scrittura);
            for (HANDLE nostro : {FIngresso.get(), FUscita.get(), FErrori.get()})
                SetHandleInformation(nostro, HANDLE_FLAG_INHERIT, 0);
            avvio.dwFlags = STARTF_USESTDHANDLES;
            avvio.hStdInput = ingressoFiglio.get();
            avvio.hStdOutput = uscitaFiglio.get();
            avvio.hStdError = erroriFiglio.get();
        }
        PROCESS_INFORMATION processo = {};
        std::wstring riga = FRiga;
        if (CreateProcessW(nullptr, riga.data(), nullptr, nullptr, conPipe,
                           conPipe ? 0 : DETACHED_PROCESS, nullptr, nullptr, &avvio, &processo)) {
            FProcesso.reset(processo.hProcess);
            CloseHandle(processo.hThread);
        }
    }

    bool Avviato() const { return FProcesso != nullptr; }
    const std::wstring &RigaDiComando() const { return FRiga; }

    // What it writes to standard output up to an empty line.
    std::string LeggiUscitaFinoARigaVuota()
    {
        std::string letto;
        char pezzo[256];
        DWORD quanti = 0;
        while (letto.find("\n\n") == std::string::npos
               && ReadFile(FUscita.get(), pezzo, sizeof pezzo, &quanti, nullptr) && quanti > 0)
            letto.append(pezzo, quanti);
        return letto;
    }

    // Closes its standard input and waits for it to end; its exit code, or
    // -1 when it does not end in time.
    int Attendi()
    {
        FIngresso.reset();
        if (WaitForSingleObject(FProcesso.get(), 30000) != WAIT_OBJECT_0)
            return -1;
        DWORD codice = 0;
        GetExitCodeProcess(FProcesso.get(), &codice);
        return static_cast<int>(codice);
    }

    // Its standard output, read to the end (after it ended).
    std::string Uscita() { return LeggiTutto(FUscita.get()); }

    // Its standard error, read to the end (after it ended).
    std::string Errori() { return LeggiTutto(FErrori.get()); }

    static std::string LeggiTutto(HANDLE lettura)
    {
        std::string letto;
        char pezzo[256];
        DWORD quanti = 0;
        while (ReadFile(lettura, pezzo, sizeof pezzo, &quanti, nullptr) && quanti > 0)
            letto.append(pezzo, quanti);
        return letto;
    }

    // Its command line as other programs read it: from its process
    // parameters in its memory (as task managers and WMI do), and through
    // ProcessCommandLineInformation where the system has it.
    std::vector<std::wstring> RigheVisteDaFuori() const
    {
        std::vector<std::wstring> righe;
        const HANDLE processo = FProcesso.get();
        PROCESS_BASIC_INFORMATION base = {};
        PEB peb = {};
        RTL_USER_PROCESS_PARAMETERS parametri = {};
        SIZE_T letti = 0;
        if (NtQueryInformationProcess(processo, ProcessBasicInformation, &base, sizeof base,
                                      nullptr)
                == 0
            && ReadProcessMemory(processo, base.PebBaseAddress, &peb, sizeof peb, &letti)
            && ReadProcessMemory(processo, peb.ProcessParameters, &parametri, sizeof parametri,
                                 &letti)) {
            std::wstring riga(parametri.CommandLine.Length / sizeof(wchar_t), L'\0');
            if (ReadProcessMemory(processo, parametri.CommandLine.Buffer, riga.data(),
                                  parametri.CommandLine.Length, &letti))
                righe.push_back(riga);
        }
        constexpr auto ProcessCommandLineInformation = static_cast<PROCESSINFOCLASS>(60);
        std::vector<BYTE> dati(65536);
        if (NtQueryInformationProcess(processo, ProcessCommandLineInformation, dati.data(),
                                      static_cast<ULONG>(dati.size()), nullptr)
            == 0) {
            const auto *testo = reinterpret_cast<const UNICODE_STRING *>(dati.data());
            righe.emplace_back(testo->Buffer, testo->Length / sizeof(wchar_t));
        }
        return righe;
    }

    ~TProcessoProva()
    {
        if (FProcesso && Attendi() == -1)
            TerminateProcess(FProcesso.get(), 1);
    }

private:
    std::wstring FRiga;
    THandle FProcesso, FIngresso, FUscita, FErrori;
};

inline std::wstring FileRegistro()
{
    wchar_t *cartella = nullptr;
    SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &cartella);
    const std::wstring percorso = std::wstring(cartella) + L"\\Velaturo\\velaturo.log";
    CoTaskMemFree(cartella);
    return percorso;
}

inline std::string LeggiFile(const std::wstring &percorso)
{
    std::ifstream file(std::filesystem::path(percorso), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
