/*
 * Gathers the program's parameters from the environment and from files, and finds a login's user
 * code. FontiDelProcesso bundles the sources; LeggiFileParametri joins the entries of several
 * parameter files into one list. CodiceDalFileUtenti reads the map of user codes and leaves the
 * search to CodiceDalTestoUtenti, which works on text already in memory. A missing file gives
 * nothing, while a file that is there but unusable throws a message naming it.
 */
#include "parameters/parametri.h"
#include "parameters/processo.h"
#include "parameters/file_di_testo.h"

#include "common/testo.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace {

// A variable set to the empty string counts as not set. The value is copied because a later change
// to the environment may invalidate getenv's pointer.
std::optional<std::string> Variabile(const char *nome)
{
    const char *valore = std::getenv(nome);
    if (valore == nullptr || *valore == '\0')
        return std::nullopt;
    return std::string(valore);
}

const char *const NomeFileUtenti = "file dei codici utente";

// The lines named in a message about a login: "3", "3 e 7", "3, 5 e 7".
std::string ElencoRighe(const std::vector<std::size_t> &righe)
{
    std::string elenco;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        // The separator goes before its item: with 3, 5 and 7, index 1 adds ", " and index 2, the
        // last, adds " e ".
        if (i > 0)
            elenco += i + 1 == righe.size() ? " e " : ", ";
        elenco += std::to_string(righe[i]);
    }
    return elenco;
}

// The lines that could not be read, after a message that they may explain:
// the first few, one a line.
std::string RigheNonLette(const std::vector<std::string> &difetti)
{
    constexpr std::size_t Mostrate = 3;
    std::string testo;
    for (std::size_t i = 0; i < difetti.size() && i < Mostrate; ++i)
        testo += "\n" + difetti[i];
    // Five defects show three and "(e altre 2 righe non valide)"; exactly three show no such tail.
    if (difetti.size() > Mostrate)
        testo += "\n(e altre " + std::to_string(difetti.size() - Mostrate) + " righe non valide)";
    return testo;
}

} // namespace

TFontiParametri FontiDelProcesso()
{
    TFontiParametri fonti;
    fonti.IscUser = Variabile("ISC_USER");
    fonti.IscPassword = PasswordDellAmbiente();
    fonti.Casa = CasaDelProcesso();
    // Unlike the values above, these three are assigned without being called here.
    fonti.FileParametri = FileParametriDelProcesso;
    fonti.FileUtenti = FileUtentiDelProcesso;
    fonti.Login = LoginDelProcesso;
    return fonti;
}

// Entries keep the order of the files and then their order within each; a name given twice stays
// twice. Nothing is returned when no file gave a list, which differs from an empty list.
std::optional<std::vector<TVoceParametro>> LeggiFileParametri(const std::vector<TFileParametri> &file)
{
    std::optional<std::vector<TVoceParametro>> voci;
    for (const TFileParametri &parametri : file) {
        const auto letto = LeggiFileDiTesto(parametri.Percorso, "file dei parametri", DimensioneMassimaFileParametri,
                                            parametri.DelSito);
        if (!letto)
            continue;
        auto delFile = AnalizzaFileParametri(letto->Contenuto, parametri.Percorso);
        if (!delFile)
            continue;
        for (const TVoceParametro &voce : *delFile) {
            // Checked before the file's entries join the result, and one such entry ends the whole
            // reading. An empty DBpassword is let through, as it reveals nothing.
            if (letto->LeggibileDaAltri && voce.Nome == ParametroPassword && !voce.Valore.empty())
                throw std::runtime_error("Il file dei parametri " + parametri.Percorso.string()
                                         + " contiene DBpassword (riga " + std::to_string(voce.Origine.Riga)
                                         + ") ed è leggibile da altri utenti: "
                                         + RimedioPasswordLeggibile(parametri.Percorso));
        }
        // Done even when the file has no entries, so that the caller can tell it was read.
        if (!voci)
            voci.emplace();
        voci->insert(voci->end(), std::make_move_iterator(delFile->begin()),
                     std::make_move_iterator(delFile->end()));
    }
    return voci;
}

// The file comes first: without one, the login is not asked for and the result is nothing. Once
// the file exists, an unknown login is an error.
std::optional<TCodiceDalFile> CodiceDalFileUtenti(const std::filesystem::path &file,
                                                  const std::function<std::optional<std::string>()> &login)
{
    const auto letto = LeggiFileDiTesto(file, NomeFileUtenti, DimensioneMassimaFileUtenti, true);
    if (!letto)
        return std::nullopt;
    const std::optional<std::string> nome = login();
    if (!nome)
        throw std::runtime_error("Impossibile conoscere il login dell'utente per cercarne il codice nel file "
                                 + file.string());
    return CodiceDalTestoUtenti(letto->Contenuto, file, *nome);
}

// Goes through the whole text before judging, so that a login on several lines is reported with
// all their numbers. Lines that cannot be read do not fail the search; they are returned with the
// code, or the first of them are quoted when the login is not found.
TCodiceDalFile CodiceDalTestoUtenti(std::string_view contenuto, const std::filesystem::path &file,
                                    const std::string &login)
{
    const std::string percorso = file.string();
    std::vector<std::size_t> righe; // the login's
    std::string codice;
    std::vector<std::string> difetti;
    // A map of every user of a site has many thousands of lines, read at
    // every logon: each line is looked at in place, and only the login's
    // code and the messages are copied.
    PerOgniRigaDiTesto(contenuto, TestoDaCodificaLocale, [&](TVistaRiga &riga) {
        // A line already flagged is not parsed, even if it is the login's: it goes straight to the
        // defects.
        if (riga.Difetto.empty()) {
            const std::string_view testo = VistaSenzaSpazi(SenzaCommento(riga.Testo));
            if (testo.empty())
                return;
            // The code is the last word; the login all before it, so that a
            // Windows user name with spaces fits.
            const std::size_t spazio = testo.find_last_of(" \t");
            if (spazio != std::string_view::npos) {
                if (StessoLogin(VistaSenzaSpazi(testo.substr(0, spazio)), login)) {
                    righe.push_back(riga.Numero);
                    // Kept unchecked here; LeggiCodiceUtente judges it below, where the error can
                    // name the login. A second match overwrites it, but two matches throw anyway.
                    codice = testo.substr(spazio + 1);
                    return;
                }
                // Other users' codes are parsed just to report the bad ones; a good line ends here
                // with nothing copied.
                if (CodiceUtenteDalTesto(testo.substr(spazio + 1)))
                    return;
                riga.Difetto = std::string(1, '"').append(testo).append("\" (il codice non è un numero intero)");
            } else {
                riga.Difetto = std::string(1, '"').append(testo).append("\" (attesi il login e il codice)");
            }
        }
        difetti.push_back(MessaggioRiga(riga, NomeFileUtenti, file));
    });
    if (righe.empty())
        throw std::runtime_error("Il login " + login + " non è nel file dei codici utente " + percorso
                                 + ": aggiungere una riga \"" + login + " CODICE\"" + RigheNonLette(difetti));
    // Refused even if the lines agree on the code. Past this point exactly one line matched, so
    // righe.front() exists.
    if (righe.size() > 1)
        throw std::runtime_error("Il login " + login + " è su più righe del file dei codici utente " + percorso
                                 + " (righe " + ElencoRighe(righe) + "): lasciarne una sola");
    try {
        // Braces evaluate left to right: the code is parsed before the defects are moved out.
        return {LeggiCodiceUtente(codice), righe.front(), std::move(difetti)};
    } catch (const std::runtime_error &errore) {
        // Adds login, file and line to the parser's own message, which is kept at the front.
        throw std::runtime_error(std::string(errore.what()) + ", per il login " + login + " nel file " + percorso
                                 + " (riga " + std::to_string(righe.front()) + ")");
    }
}

// Each phrase carries its article because callers put it after "(è ". A regular file has no case
// of its own, as they ask only about files they refuse.
std::string DescriviTipoFile(std::filesystem::file_type tipo)
{
    using std::filesystem::file_type;
    switch (tipo) {
    case file_type::directory:
        return "una cartella";
    case file_type::fifo:
        return "una FIFO";
    case file_type::character:
    case file_type::block:
        return "un dispositivo";
    case file_type::socket:
        return "un socket";
    default:
        return "un file speciale";
    }
}
