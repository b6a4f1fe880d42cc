/*
 * Supplies the Windows side of the command line: the accepted option forms and the help passages
 * on usage, password, files, options and an example. LeggiArgomenti takes its default style from
 * here and TestoAiuto places the passages between the common ones. A change to the accepted forms
 * needs the same change in the text.
 */
#include "command_line/aiuto_piattaforma.h"
#include "command_line/argomenti.h"

TStileOpzioni StileOpzioniDelSistema()
{
    // Slashes are accepted beside dashes, so a first argument starting with "/" is never parameter
    // text.
    return TStileOpzioni::AncheBarre;
}

TAiutoPiattaforma AiutoPiattaforma(const std::string &nome)
{
    // Filled by position, in the order of the fields of TAiutoPiattaforma. The usage string must
    // stay free of blank lines, because RispondiOpzioni shows the help only up to the first one.
    // Names such as %APPDATA% are printed as they stand, not expanded: the string is joined, never
    // used as a format. The example passes no parameter text, so the parameters come from the
    // files listed above.
    return {
        "  " + nome + " \"Codice_utente <codice> DBServer <host> DBalias <alias> DBuser <utente>\" "
        "[/sync]\n"
        "  " + nome + " [/sync]\n"
        "  " + nome + " [\"...\"] /follow\n"
        "  " + nome + " [\"...\"] /check\n"
        "  " + nome + " /? | /version\n",

        "  DBpassword      la password (altrimenti ISC_PASSWORD); sulla riga di comando\n"
        "                  altri programmi possono leggerla per un istante: meglio\n"
        "                  il file dei parametri dell'utente o ISC_PASSWORD\n",

        "  %ProgramData%\\Velaturo\\parametri\n"
        "                  i parametri del sito, letti quando manca il testo dei\n"
        "                  parametri; ogni utente lo legge, quindi senza DBpassword\n"
        "  %APPDATA%\\Velaturo\\parametri\n"
        "                  poi i parametri dell'utente, anche DBpassword\n"
        "  %ProgramData%\\Velaturo\\utenti\n"
        "                  righe \"nome_di_accesso codice\": il codice dell'utente che\n"
        "                  avvia il programma, quando i parametri non lo danno\n",

        "  /sync      sincronizza senza finestra: esce con 0 se riesce, con 1 se\n"
        "             fallisce e scrive il motivo in %LOCALAPPDATA%\\Velaturo\\velaturo.log\n"
        "             e nel registro eventi Applicazione (origine Velaturo)\n"
        "  /follow    come /sync, poi resta senza finestra e riallinea lo sfondo\n"
        "             a ogni cambio del colore o dell'assegnazione automatica nel\n"
        "             database, fino alla fine della sessione; uno per sessione\n"
        "  /check     dice che cosa farebbe /sync adesso, senza scrivere nulla: da\n"
        "             dove viene ogni parametro, la connessione, il colore salvato,\n"
        "             il desktop; esce con 0 se /sync riuscirebbe, altrimenti con 1\n"
        "  /?, /help  mostra questo aiuto\n"
        "  /version   mostra la versione\n"
        "  (anche --sync, --follow, --check, --help, --version; maiuscole o minuscole)\n",

        "Esempio, nello script di logon:\n"
        "  \"C:\\Program Files\\Velaturo\\" + nome + "\" /sync\n",
    };
}
