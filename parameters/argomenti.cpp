/*
 * Turns the command line into a TArgomenti and answers the options that need no run: help, version
 * and an unknown option. LeggiArgomenti only records what was typed; RispondiOpzioni then gives an
 * exit code, or nothing when the program has to go on. ProteggiArgomenti works on argv itself: it
 * masks the password in the argument's own memory and leaves a readable copy in argv[1], so a
 * parse after it still gets the real text.
 */
#include "parameters/argomenti.h"

#include "parameters/parametri.h"
#include "parameters/rapporto_silenzioso.h"

#include <algorithm>
#include <cstring>
#include <string_view>

TArgomenti LeggiArgomenti(int argc, char **argv)
{
    TArgomenti argomenti;
    // Set before the early return below, so that messages carry the program's name even when no
    // argument follows.
    if (argc > 0 && argv[0] != nullptr)
        ImpostaNomeProgramma(argv[0]);
    if (argc < 2)
        return argomenti;

    const std::string_view primo(argv[1]);
    // Flags add up over the two calls: "--check --sync" sets both Verifica and Silenzioso. Of two
    // unknown options only the first is kept for the message.
    const auto opzione = [&](std::string_view argomento) {
        if (argomento == "--help" || argomento == "-h")
            argomenti.Aiuto = true;
        else if (argomento == "--version")
            argomenti.Versione = true;
        else if (argomento == "--sync")
            argomenti.Silenzioso = true;
        else if (argomento == "--check")
            argomenti.Verifica = true;
        else if (!argomenti.OpzioneSconosciuta)
            argomenti.OpzioneSconosciuta = std::string(argomento);
    };
    // Only a leading '-' makes an option. Other text, the empty one included, is taken as the
    // parameters and not checked here.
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

std::optional<int> RispondiOpzioni(const TArgomenti &argomenti)
{
    // Tested first, so a mistyped option next to --help still ends as a usage error.
    if (argomenti.OpzioneSconosciuta) {
        const std::string aiuto = TestoAiuto();
        // The help is cut at its first blank line, which leaves the "Utilizzo:" block of four
        // forms.
        SegnalaFallimentoSilenzioso("Opzione sconosciuta: " + *argomenti.OpzioneSconosciuta + "\n"
                                    + aiuto.substr(0, aiuto.find("\n\n")) + "\n(" + NomeProgramma()
                                    + " --help per l'aiuto)");
        return CodiceErroreUtilizzo;
    }
    if (!argomenti.Aiuto && !argomenti.Versione)
        return std::nullopt;
    // Help wins when both were asked for. An answer that could not be written gives 1, so a script
    // sees the failure.
    return ScriviRisposta(argomenti.Aiuto ? TestoAiuto() : TestoVersione()) ? 0 : 1;
}

std::string TestoVersione()
{
    // VELATURO_VERSIONE has to be a string literal: it is joined to its neighbours at compile
    // time, as are the file macros in the help.
    return NomeProgramma() + " " VELATURO_VERSIONE "\n";
}

std::string TestoAiuto()
{
    const std::string &nome = NomeProgramma();
    // The first blank line must stay right after the usage forms, because RispondiOpzioni cuts the
    // text there.
    return "Utilizzo:\n"
           "  " + nome + " \"Codice_utente <codice> DBServer <host> DBalias <alias> DBuser <utente> "
           "DBpasswordfile <file>\" [--sync]\n"
           "  " + nome + " [--sync]\n"
           "  " + nome + " [\"...\"] --check\n"
           "  " + nome + " --help | --version\n"
           "\n"
           "Allinea il colore dello sfondo del desktop al colore Corvida dell'utente,\n"
           "letto dalla tabella TABX del database delle impostazioni, e apre la finestra\n"
           "per cambiarlo.\n"
           "\n"
           "Parametri (nomi in maiuscolo o minuscolo, ciascuno seguito dal valore):\n"
           "  Codice_utente   il codice dell'utente; se manca, quello del suo nome di\n"
           "                  accesso nel file degli utenti\n"
           "  DBServer        il server del database, host o host/porta\n"
           "  DBalias         l'alias o il percorso del database sul server\n"
           "  DBuser          l'utente del database (altrimenti ISC_USER)\n"
           "  DBpasswordfile  un file leggibile solo dal proprietario con la password\n"
           "                  nella prima riga (altrimenti ISC_PASSWORD)\n"
           "  DBtimeout       i secondi di attesa della connessione, da 1 a 300\n"
           "                  (10 se manca)\n"
           "  DBpassword      la password; sulla riga di comando altri utenti possono\n"
           "                  leggerla per un istante: meglio DBpasswordfile\n"
           "\n"
           "File:\n"
           "  " VELATURO_FILE_PARAMETRI_SITO "\n"
           "                  i parametri del sito, letti quando manca il testo dei\n"
           "                  parametri; poi quelli dell'utente, ~/.config/velaturo/parametri\n"
           "  " VELATURO_FILE_UTENTI "\n"
           "                  righe \"nome_di_accesso codice\": il codice dell'utente che\n"
           "                  avvia il programma, quando i parametri non lo danno\n"
           "\n"
           "Opzioni:\n"
           "  --sync     sincronizza senza finestra: esce con 0 se riesce, con 1 e il\n"
           "             motivo sullo standard error e nel registro di sistema\n"
           "             (journalctl -t velaturo) se fallisce\n"
           "  --check    dice che cosa farebbe --sync adesso, senza scrivere nulla: da\n"
           "             dove viene ogni parametro, la connessione, il colore salvato,\n"
           "             il desktop; esce con 0 se --sync riuscirebbe, altrimenti con 1\n"
           "  -h, --help mostra questo aiuto\n"
           "  --version  mostra la versione\n"
           "\n"
           "Esempio, la password in un file dell'utente:\n"
           "  mkdir -p ~/.config/velaturo\n"
           "  install -m 600 /dev/null ~/.config/velaturo/password\n"
           "  printf '%s\\n' 'la password' > ~/.config/velaturo/password\n"
           "  " + nome + " \"Codice_utente 7 DBServer dbhost DBalias impostazioni DBuser velaturo "
           "DBpasswordfile ~/.config/velaturo/password\" --sync\n";
}

void NascondiPassword(int argc, char **argv)
{
    if (argc < 2 || argv[1] == nullptr)
        return;
    // Each pair is a half-open range of offsets in argv[1]. Writing over the characters in place
    // keeps the length and the final zero, so the other offsets stay valid.
    for (const auto &[inizio, fine] : PosizioniPassword(argv[1]))
        std::fill(argv[1] + inizio, argv[1] + fine, 'x');
}

void ProteggiArgomenti(int argc, char **argv)
{
    // A second run would find the copy in argv[1] and mask the very text that the program still
    // has to read.
    static bool protetti = false;
    if (protetti)
        return;
    protetti = true;
    if (argc < 2 || argv[1] == nullptr || PosizioniPassword(argv[1]).empty())
        return;
    // The copy lives for the whole process, as argv does.
    char *copia = ::strdup(argv[1]);
    // Without a copy nothing is masked, since that would destroy the only password the program
    // has.
    if (copia == nullptr)
        return;
    // The order matters: the copy is taken first, the original memory is masked next, and argv[1]
    // is turned to the copy last. Swapping the last two would mask the copy.
    NascondiPassword(argc, argv);
    argv[1] = copia;
}
