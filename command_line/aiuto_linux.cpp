/*
 * Supplies the Linux side of the command line: which option forms are accepted and the help
 * passages that depend on the platform. The style is the default that LeggiArgomenti parses with,
 * and TestoAiuto weaves the passages into the common text. The two must agree, since the help may
 * only show forms the parser accepts.
 */
#include "command_line/aiuto_piattaforma.h"
#include "command_line/argomenti.h"

TStileOpzioni StileOpzioniDelSistema()
{
    // With dashes only, a first argument starting with "/" is taken as parameter text, not as an
    // option.
    return TStileOpzioni::Trattini;
}

TAiutoPiattaforma AiutoPiattaforma(const std::string &nome)
{
    // The five strings fill TAiutoPiattaforma by position, so their order must follow its fields.
    // The first must hold no blank line: RispondiOpzioni cuts the help at the first one to show
    // just the usage. The VELATURO_FILE_ macros are joined to the text beside them and so must be
    // string literals. In the example, install creates the file with mode 600 before the password
    // is written into it, and the redirection keeps that mode.
    return {
        "  " + nome + " \"Codice_utente <codice> DBServer <host> DBalias <alias> DBuser <utente> "
        "DBpasswordfile <file>\" [--sync]\n"
        "  " + nome + " [--sync]\n"
        "  " + nome + " [\"...\"] --follow\n"
        "  " + nome + " [\"...\"] --check\n"
        "  " + nome + " --help | --version\n",

        "  DBpasswordfile  un file leggibile solo dal proprietario con la password\n"
        "                  nella prima riga (altrimenti ISC_PASSWORD)\n"
        "  DBpassword      la password; sulla riga di comando altri utenti possono\n"
        "                  leggerla per un istante: meglio DBpasswordfile\n",

        "  " VELATURO_FILE_PARAMETRI_SITO "\n"
        "                  i parametri del sito, letti quando manca il testo dei\n"
        "                  parametri; poi quelli dell'utente, ~/.config/velaturo/parametri\n"
        "  " VELATURO_FILE_UTENTI "\n"
        "                  righe \"nome_di_accesso codice\": il codice dell'utente che\n"
        "                  avvia il programma, quando i parametri non lo danno\n"
        "  Solo il proprietario (root o l'utente) può scriverli; un file con\n"
        "  DBpassword dev'essere leggibile solo dal proprietario.\n",

        "  --sync     sincronizza senza finestra: esce con 0 se riesce, con 1 e il\n"
        "             motivo sullo standard error e nel registro di sistema\n"
        "             (journalctl -t velaturo) se fallisce\n"
        "  --follow   come --sync, poi resta senza finestra e riallinea lo sfondo\n"
        "             a ogni cambio del colore o dell'assegnazione automatica nel\n"
        "             database, fino alla fine della sessione; uno per sessione\n"
        "  --check    dice che cosa farebbe --sync adesso, senza scrivere nulla: da\n"
        "             dove viene ogni parametro, la connessione, il colore salvato,\n"
        "             il desktop; esce con 0 se --sync riuscirebbe, altrimenti con 1\n"
        "  -h, --help mostra questo aiuto\n"
        "  --version  mostra la versione\n",

        "Esempio, la password in un file dell'utente:\n"
        "  mkdir -p ~/.config/velaturo\n"
        "  install -m 600 /dev/null ~/.config/velaturo/password\n"
        "  printf '%s\\n' 'la password' > ~/.config/velaturo/password\n"
        "  " + nome + " \"Codice_utente 7 DBServer dbhost DBalias impostazioni DBuser velaturo "
        "DBpasswordfile ~/.config/velaturo/password\" --sync\n",
    };
}
