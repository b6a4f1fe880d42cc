// The arguments come from the wide command line, split by the system's own
// rules (CommandLineToArgvW) and converted to UTF-8 once, here. Other
// processes read the command line from the process's own memory (the buffer
// GetCommandLineW returns, which is the process parameters' copy): what the
// program overwrites in its arguments is overwritten there too, character
// for character.
#include "command_line/riga_di_comando.h"

#include "common/utf16_windows.h"

#include <windows.h>
#include <shellapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One argument as the command line spells it: its UTF-16 text and, for each
// of its code units, the characters of the command line that give it (two
// for an escaped quote or backslash).
struct TArgomentoGrezzo {
    std::wstring testo;
    std::vector<std::vector<std::size_t>> origini;
};

bool ESpazio(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Splits the command line by the rules of CommandLineToArgvW, keeping where
// each character comes from. The program name runs to the closing quote or
// the first blank and has no escapes. After it: 2n backslashes and a quote
// give n backslashes and the quote opens or closes a quoted part; 2n+1
// backslashes and a quote give n backslashes and a quote; inside a quoted
// part "" gives a quote and closes the part; other backslashes are
// themselves.
std::vector<TArgomentoGrezzo> DividiRiga(std::wstring_view riga)
{
    std::vector<TArgomentoGrezzo> argomenti;
    std::size_t i = 0;
    const std::size_t n = riga.size();

    TArgomentoGrezzo programma;
    if (i < n && riga[i] == L'"') {
        for (++i; i < n && riga[i] != L'"'; ++i) {
            programma.testo += riga[i];
            programma.origini.push_back({i});
        }
        if (i < n)
            ++i;
    } else {
        for (; i < n && !ESpazio(riga[i]); ++i) {
            programma.testo += riga[i];
            programma.origini.push_back({i});
        }
    }
    argomenti.push_back(std::move(programma));

    for (;;) {
        while (i < n && ESpazio(riga[i]))
            ++i;
        if (i >= n)
            break;
        TArgomentoGrezzo argomento;
        const auto aggiungi = [&](wchar_t c, std::vector<std::size_t> origine) {
            argomento.testo += c;
            argomento.origini.push_back(std::move(origine));
        };
        bool virgolette = false;
        while (i < n && (virgolette || !ESpazio(riga[i]))) {
            if (riga[i] == L'\\') {
                std::size_t fine = i;
                while (fine < n && riga[fine] == L'\\')
                    ++fine;
                if (fine < n && riga[fine] == L'"') {
                    for (; i + 1 < fine; i += 2)
                        aggiungi(L'\\', {i, i + 1});
                    if (i < fine) { // an odd backslash escapes the quote
                        aggiungi(L'"', {i, fine});
                        i = fine + 1;
                    }
                } else {
                    for (; i < fine; ++i)
                        aggiungi(L'\\', {i});
                }
            } else if (riga[i] == L'"') {
                if (virgolette && i + 1 < n && riga[i + 1] == L'"') {
                    aggiungi(L'"', {i, i + 1});
                    i += 2;
                    virgolette = false;
                } else {
                    virgolette = !virgolette;
                    ++i;
                }
            } else {
                aggiungi(riga[i], {i});
                ++i;
            }
        }
        argomenti.push_back(std::move(argomento));
    }
    return argomenti;
}

// How many UTF-8 bytes Utf16InUtf8 makes of the code point at testo[i], and
// how many UTF-16 units that code point takes.
std::pair<std::size_t, std::size_t> MisuraCodice(std::wstring_view testo, std::size_t i)
{
    const wchar_t c = testo[i];
    if (c < 0x80)
        return {1, 1};
    if (c < 0x800)
        return {2, 1};
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < testo.size() && testo[i + 1] >= 0xDC00
        && testo[i + 1] <= 0xDFFF)
        return {4, 2};
    return {3, 1}; // also a lone surrogate, written as U+FFFD
}

// The command line as other processes read it, and the copy GetCommandLineW
// returns when it is not the same memory.
std::vector<wchar_t *> CopieVisibili(std::wstring_view originale)
{
    std::vector<wchar_t *> copie;
    const auto aggiungi = [&](wchar_t *testo, std::size_t lunghezza) {
        if (testo && lunghezza == originale.size()
            && std::wstring_view(testo, lunghezza) == originale
            && std::find(copie.begin(), copie.end(), testo) == copie.end())
            copie.push_back(testo);
    };
    // GCC 12 takes the segment read inside NtCurrentTeb for an array read at
    // address 0 and warns; the read is the documented way to the process's
    // block.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const UNICODE_STRING &parametri =
        NtCurrentTeb()->ProcessEnvironmentBlock->ProcessParameters->CommandLine;
#pragma GCC diagnostic pop
    aggiungi(parametri.Buffer, parametri.Length / sizeof(wchar_t));
    wchar_t *riga = GetCommandLineW();
    aggiungi(riga, std::wcslen(riga));
    return copie;
}

} // namespace

struct TRigaDiComando::TDati {
    std::wstring riga;                  // the command line as read
    std::vector<TArgomentoGrezzo> grezzi; // empty when the split disagrees with the system's
    std::vector<std::string> letti;     // the arguments as read, in UTF-8
    std::vector<std::string> argomenti; // the same, for Argv() to hand out
    std::vector<char *> puntatori;
};

TRigaDiComando::TRigaDiComando(int argc, char **argv) : FDati(new TDati)
{
    FDati->riga = GetCommandLineW();
    int quanti = 0;
    wchar_t **larghi = CommandLineToArgvW(FDati->riga.c_str(), &quanti);
    std::vector<std::wstring> sistema;
    if (larghi) {
        sistema.assign(larghi, larghi + quanti);
        LocalFree(larghi);
    } else {
        // Out of memory: main's own arguments, in the ANSI code page.
        for (int i = 0; i < argc; ++i) {
            const int lunghezza = MultiByteToWideChar(CP_ACP, 0, argv[i], -1, nullptr, 0);
            std::wstring argomento(static_cast<std::size_t>(std::max(lunghezza, 1)), L'\0');
            MultiByteToWideChar(CP_ACP, 0, argv[i], -1, argomento.data(), lunghezza);
            argomento.pop_back(); // the terminating NUL
            sistema.push_back(std::move(argomento));
        }
    }

    FDati->grezzi = DividiRiga(FDati->riga);
    const bool concordi = FDati->grezzi.size() == sistema.size()
        && std::equal(sistema.begin(), sistema.end(), FDati->grezzi.begin(),
                      [](const std::wstring &a, const TArgomentoGrezzo &b) { return a == b.testo; });
    if (!concordi)
        FDati->grezzi.clear();

    for (const std::wstring &argomento : sistema)
        FDati->letti.push_back(Utf16InUtf8(argomento));
    FDati->argomenti = FDati->letti;
    for (std::string &argomento : FDati->argomenti)
        FDati->puntatori.push_back(argomento.data());
    FDati->puntatori.push_back(nullptr);
}

TRigaDiComando::~TRigaDiComando() = default;

int TRigaDiComando::Argc() const
{
    return static_cast<int>(FDati->argomenti.size());
}

char **TRigaDiComando::Argv()
{
    return FDati->puntatori.data();
}

void TRigaDiComando::RendiVisibiliLeModifiche()
{
    // The command line's characters to overwrite: those of every code point
    // of which a byte changed in the arguments' own memory (the program
    // name never counts).
    std::vector<std::size_t> daCoprire;
    bool cambiato = false;
    for (std::size_t k = 1; k < FDati->letti.size(); ++k) {
        const std::string &letto = FDati->letti[k];
        const char *attuale = FDati->argomenti[k].data();
        const auto diverso = [&](std::size_t inizio, std::size_t quanti) {
            return std::memcmp(letto.data() + inizio, attuale + inizio, quanti) != 0;
        };
        if (!diverso(0, letto.size()))
            continue;
        cambiato = true;
        if (FDati->grezzi.empty())
            break;
        const TArgomentoGrezzo &grezzo = FDati->grezzi[k];
        std::size_t byte = 0;
        for (std::size_t unita = 0; unita < grezzo.testo.size();) {
            const auto [byteCodice, unitaCodice] = MisuraCodice(grezzo.testo, unita);
            if (diverso(byte, byteCodice)) {
                for (std::size_t u = unita; u < unita + unitaCodice; ++u)
                    daCoprire.insert(daCoprire.end(), grezzo.origini[u].begin(),
                                     grezzo.origini[u].end());
            }
            byte += byteCodice;
            unita += unitaCodice;
        }
    }
    if (!cambiato)
        return;
    if (FDati->grezzi.empty()) {
        // The command line could not be matched to the arguments: hide all
        // of it but the program name rather than leave anything readable.
        const std::size_t inizio = std::wstring_view(FDati->riga).find_first_of(L" \t", 1);
        for (std::size_t i = inizio; i < FDati->riga.size(); ++i)
            if (!ESpazio(FDati->riga[i]))
                daCoprire.push_back(i);
    }
    for (wchar_t *copia : CopieVisibili(FDati->riga))
        for (const std::size_t i : daCoprire)
            copia[i] = L'x';
}
