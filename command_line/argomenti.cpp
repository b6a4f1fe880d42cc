/*
 * Turns the process's arguments into a TArgomenti, answers those that ask for a text or are
 * unknown, and masks the password in the parameter text. LeggiArgomenti reads the first two
 * arguments and sets fields through the option table; RispondiOpzioni then decides from that
 * result whether the program ends at once with an exit code. ProteggiArgomenti must run while
 * argv[1] still points at the original memory, because that is the memory it masks.
 */
#include "command_line/argomenti.h"

#include "command_line/aiuto_piattaforma.h"

#include "common/testo.h"
#include "parameters/parametri.h"
#include "reports/rapporto.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

struct TOpzione {
    std::string_view Nome;
    // A pointer to member lets one loop set whichever field the matching row names.
    bool TArgomenti::*Campo;
};

// The long options, each with the field it sets.
constexpr TOpzione Opzioni[] = {
    {"--help", &TArgomenti::Aiuto},
    {"--version", &TArgomenti::Versione},
    {"--sync", &TArgomenti::Silenzioso},
    {"--check", &TArgomenti::Verifica},
    {"--follow", &TArgomenti::Segui},
};

// An argument that is an option rather than the parameter text.
bool EOpzione(std::string_view argomento, TStileOpzioni stile)
{
    // An empty argument is no option, so in first place it becomes an empty parameter text; a lone
    // "-" is one, and ends up unknown.
    return argomento.starts_with('-') || (stile == TStileOpzioni::AncheBarre && argomento.starts_with('/'));
}

// The option an argument spells, in its "--" form: "/sync", "/SYNC" give
// "--sync", "/?" and "-h" give "--help". An unknown one as it is.
std::string FormaLunga(std::string_view argomento, TStileOpzioni stile)
{
    if (argomento == "-h")
        return "--help";
    if (stile == TStileOpzioni::AncheBarre && argomento.starts_with('/')) {
        if (argomento == "/?")
            return "--help";
        // Only the slash form is lowered: "/SYNC" matches the table, while "--SYNC" stays as typed
        // and is reported as unknown.
        return "--" + MinuscoloAscii(argomento.substr(1));
    }
    return std::string(argomento);
}

} // namespace

TArgomenti LeggiArgomenti(int argc, char **argv, TStileOpzioni stile)
{
    TArgomenti argomenti;
    if (argc > 0 && argv[0] != nullptr)
        ImpostaNomeProgramma(argv[0]);
    if (argc < 2)
        return argomenti;

    const std::string_view primo(argv[1]);
    const auto opzione = [&](std::string_view argomento) {
        const std::string lunga = FormaLunga(argomento, stile);
        for (const TOpzione &nota : Opzioni) {
            if (lunga == nota.Nome) {
                argomenti.*nota.Campo = true;
                return;
            }
        }
        // The first unknown option is kept, as the user typed it: "--foo --bar" reports "--foo".
        if (!argomenti.OpzioneSconosciuta)
            argomenti.OpzioneSconosciuta = std::string(argomento);
    };
    if (EOpzione(primo, stile))
        opzione(primo);
    else
        argomenti.Parametri = argv[1];
    // Further arguments are ignored, as they always were, but an option in
    // second place is read: a mistyped "--sync" must not open the window.
    if (argc > 2 && argv[2] != nullptr && EOpzione(argv[2], stile))
        opzione(argv[2]);
    return argomenti;
}

std::optional<int> RispondiOpzioni(const TArgomenti &argomenti)
{
    // Tested before the help and version flags, so "--help --foo" is a usage error and not a
    // request for help.
    if (argomenti.OpzioneSconosciuta) {
        const std::string aiuto = TestoAiuto();
        // The help is cut at its first blank line, which leaves the usage lines; with no blank
        // line, find gives npos and the whole text stays.
        SegnalaFallimento("Opzione sconosciuta: " + *argomenti.OpzioneSconosciuta + "\n"
                                    + aiuto.substr(0, aiuto.find("\n\n")) + "\n(" + NomeProgramma()
                                    + " --help per l'aiuto)");
        return CodiceErroreUtilizzo;
    }
    if (!argomenti.Aiuto && !argomenti.Versione)
        return std::nullopt;
    // Help wins when both texts are asked for. A failed write gives exit code 1.
    return ScriviRisposta(argomenti.Aiuto ? TestoAiuto() : TestoVersione()) ? 0 : 1;
}

std::string TestoVersione()
{
    return NomeProgramma() + " " VELATURO_VERSIONE "\n";
}

std::string TestoAiuto()
{
    const std::string &nome = NomeProgramma();
    const TAiutoPiattaforma piattaforma = AiutoPiattaforma(nome);
    // The line break after Utilizzo makes the blank line at which RispondiOpzioni cuts the text,
    // so it must stay there.
    return "Utilizzo:\n" + piattaforma.Utilizzo
        + "\n"
          "Allinea il colore dello sfondo del desktop al colore Corvida dell'utente,\n"
          "letto dalla tabella TABX del database delle impostazioni, e apre la finestra\n"
          "per cambiarlo.\n"
          "\n"
          "Parametri (nomi in maiuscolo o minuscolo, ciascuno seguito dal valore;\n"
          "spazi e tabulazioni separano le parole, le virgolette raccolgono un valore):\n"
          "  Codice_utente   il codice dell'utente; se manca, quello del suo nome di\n"
          "                  accesso nel file degli utenti\n"
          "  DBServer        il server del database, host o host/porta\n"
          "  DBalias         l'alias o il percorso del database sul server\n"
          "  DBuser          l'utente del database (altrimenti ISC_USER)\n"
        + piattaforma.Password
        + "  DBtimeout       i secondi di attesa della connessione, da 1 a 300\n"
          "                  (10 se manca)\n"
          "  Mantieni_immagine\n"
          "                  1: l'immagine dello sfondo resta e il colore va dietro;\n"
          "                  0 (se manca): l'immagine si toglie perché il colore si veda\n"
          "\n"
          "File (testo UTF-8 o UTF-16; # inizia un commento fuori dalle virgolette):\n"
        + piattaforma.File + "\nOpzioni:\n" + piattaforma.Opzioni + "\n" + piattaforma.Esempio;
}

void NascondiPassword(int argc, char **argv)
{
    if (argc < 2 || argv[1] == nullptr)
        return;
    // The ranges are byte offsets with the end excluded, found once before the first write. Each
    // byte is replaced in place, so the text keeps its length and its terminator.
    for (const auto &[inizio, fine] : PosizioniPassword(argv[1]))
        std::fill(argv[1] + inizio, argv[1] + fine, 'x');
}

void ProteggiArgomenti(int argc, char **argv)
{
    static bool protetti = false;
    if (protetti)
        return;
    // Set before the checks, so a call that finds no password to hide also counts as the one run.
    protetti = true;
    if (argc < 2 || argv[1] == nullptr || PosizioniPassword(argv[1]).empty())
        return;
    // The copy lives for the whole process, as argv does.
    char *copia = ::strdup(argv[1]);
    if (copia == nullptr)
        return;
    // The clear copy is already taken, and argv[1] still points at the original. Redirecting
    // argv[1] first would mask the copy and leave the original readable.
    NascondiPassword(argc, argv);
    argv[1] = copia;
}
