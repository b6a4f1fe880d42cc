/*
 * Turns the command line into a TArgomenti, answers the options that need no start-up, and masks
 * the password in the arguments. LeggiArgomenti looks at no more than two arguments after the
 * program name; RispondiOpzioni then gives an exit code or lets the start go on. NascondiPassword
 * and ProteggiArgomenti work on the memory behind argv: the first overwrites the password there,
 * the second also points argv[1] at an unmasked copy, so that parameters read from it later are
 * complete.
 */
#include "app/argomenti.h"

#include "app/parametri.h"
#include "app/rapporto_silenzioso.h"

#include <algorithm>
#include <cstring>
#include <string_view>

TArgomenti LeggiArgomenti(int argc, char **argv)
{
    TArgomenti argomenti;
    if (argc > 0 && argv[0] != nullptr)
        ImpostaNomeProgramma(argv[0]);
    if (argc < 2)
        return argomenti;

    const std::string_view primo(argv[1]);
    // Of two unknown options the first is kept, and a lone "-" counts as unknown.
    const auto opzione = [&](std::string_view argomento) {
        if (argomento == "--help" || argomento == "-h")
            argomenti.Aiuto = true;
        else if (argomento == "--version")
            argomenti.Versione = true;
        else if (argomento == "--sync")
            argomenti.Silenzioso = true;
        else if (!argomenti.OpzioneSconosciuta)
            argomenti.OpzioneSconosciuta = std::string(argomento);
    };
    if (primo.starts_with('-'))
        opzione(primo);
    else
        argomenti.Parametri = argv[1];
    // Further arguments are ignored, as they always were, but an option in
    // second place is read: a mistyped "--sync" must not open the window.
    if (argc > 2 && argv[2] != nullptr && std::string_view(argv[2]).starts_with('-'))
        opzione(argv[2]);
    return argomenti;
}

// No value means that no option asked for an answer and the program goes on. An unknown option is
// dealt with before help and version, and help wins when both are given.
std::optional<int> RispondiOpzioni(const TArgomenti &argomenti)
{
    if (argomenti.OpzioneSconosciuta) {
        const std::string aiuto = TestoAiuto();
        SegnalaFallimentoSilenzioso("Opzione sconosciuta: " + *argomenti.OpzioneSconosciuta + "\n"
                                    + aiuto.substr(0, aiuto.find("\n\n")) + "\n(" + NomeProgramma()
                                    + " --help per l'aiuto)");
        return CodiceErroreUtilizzo;
    }
    if (!argomenti.Aiuto && !argomenti.Versione)
        return std::nullopt;
    return ScriviRisposta(argomenti.Aiuto ? TestoAiuto() : TestoVersione()) ? 0 : 1;
}

std::string TestoVersione()
{
    return NomeProgramma() + " " VELATURO_VERSIONE "\n";
}

// RispondiOpzioni cuts this text at its first blank line to get the usage lines for its error
// message, so that blank line has to stay directly after them.
std::string TestoAiuto()
{
    const std::string &nome = NomeProgramma();
    return "Utilizzo:\n"
           "  " + nome + " \"Codice_utente 1 DBServer <ip> DBalias <alias> DBuser <utente> DBpassword <pwd>\" [--sync]\n"
           "  " + nome + " [--sync]\n"
           "  " + nome + " --help | --version\n"
           "\n"
           "Allinea il colore dello sfondo del desktop al colore Corvida dell'utente,\n"
           "letto dalla tabella TABX del database delle impostazioni, e apre la finestra\n"
           "per cambiarlo.\n"
           "\n"
           "Parametri (nomi in maiuscolo o minuscolo, ciascuno seguito dal valore):\n"
           "  Codice_utente   il codice dell'utente\n"
           "  DBServer        il server del database, host o host/porta\n"
           "  DBalias         l'alias o il percorso del database sul server\n"
           "  DBuser          l'utente del database (altrimenti ISC_USER)\n"
           "  DBpassword      la password (altrimenti DBpasswordfile o ISC_PASSWORD)\n"
           "  DBpasswordfile  un file leggibile solo dal proprietario con la password\n"
           "\n"
           "Senza testo dei parametri li legge da " VELATURO_FILE_PARAMETRI_SITO "\n"
           "e poi da ~/.config/velaturo/parametri.\n"
           "\n"
           "Opzioni:\n"
           "  --sync     sincronizza senza finestra: esce con 0 se riesce, con 1 e il\n"
           "             motivo sullo standard error se fallisce\n"
           "  --help     mostra questo aiuto\n"
           "  --version  mostra la versione\n";
}

void NascondiPassword(int argc, char **argv)
{
    if (argc < 2 || argv[1] == nullptr)
        return;
    // The end of a range is not part of it: 5 to 9 overwrites the four characters 5, 6, 7 and 8.
    // The length does not change, so the other ranges and the terminating null keep their places.
    for (const auto &[inizio, fine] : PosizioniPassword(argv[1]))
        std::fill(argv[1] + inizio, argv[1] + fine, 'x');
}

void ProteggiArgomenti(int argc, char **argv)
{
    static bool protetti = false;
    if (protetti)
        return;
    // Set before the checks, so a first call that finds no password counts too.
    protetti = true;
    if (argc < 2 || argv[1] == nullptr || PosizioniPassword(argv[1]).empty())
        return;
    // The copy lives for the whole process, as argv does.
    char *copia = ::strdup(argv[1]);
    if (copia == nullptr)
        return;
    // Runs while argv[1] still points at the original memory. After the swap it would mask the
    // copy and leave the original readable.
    NascondiPassword(argc, argv);
    argv[1] = copia;
}
