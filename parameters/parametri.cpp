/*
 * Turns the parameter text, or the parameter files, into checked values for the connection and the
 * user code. Occorrenze is the one walk over the words; the name/value entries, the line origins
 * and the password positions all come from it. AnalizzaParametri applies the entries in order
 * through Imposta, which keeps Lista and Origini in step, then fills the gaps from the file of
 * user codes, the password file and the environment. Missing names are looked for and text becomes
 * numbers after that, so the order of its steps matters. The program name for the usage text is
 * kept between calls.
 */
#include "parameters/parametri.h"

#include "parameters/processo.h"
#include "parameters/file_di_testo.h"

#include "common/testo.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The reference reaches the one static string, so ImpostaNomeProgramma writes what NomeProgramma
// later returns.
std::string &NomeProgrammaModificabile()
{
    static std::string nome = "velaturo";
    return nome;
}

std::string MessaggioUtilizzo()
{
    return "Parametri mancanti.\r\n"
           "Utilizzo:\r\n"
           "  " + NomeProgramma()
        + " \"Codice_utente 1 DBServer <ip> DBalias <alias> DBuser <utente> DBpassword <pwd>\" [--sync]";
}

// The comparison is exact, so the word must already be in lower case, as Occorrenze makes it.
template <std::size_t N>
bool InElenco(const std::array<const char *, N> &nomi, const std::string &parola)
{
    return std::any_of(nomi.begin(), nomi.end(), [&](const char *nome) { return parola == nome; });
}

// A name that is in neither array is taken as an ordinary word and joins the value of the
// parameter before it.
bool ENomeParametro(const std::string &parola)
{
    return InElenco(NomiParametri, parola) || InElenco(NomiParametriFacoltativi, parola);
}

// The blanks that separate the words of the parameters.
constexpr std::string_view Separatori = " \t";

// One parameter as written: its name and where it starts, its words, and
// where its non-empty words start and end in the text.
struct TOccorrenza {
    std::string Nome;
    // A byte offset into the text walked; AnalizzaFileParametri turns it into a line number.
    std::size_t InizioNome = 0;
    // The words joined by one space each, not yet trimmed; the callers trim it.
    std::string Valore;
    // Stays without a value when no word of the parameter survives trimming.
    std::optional<std::pair<std::size_t, std::size_t>> Posizione;
};

// Walks the words in order; words before the first name belong to no
// parameter and are dropped.
std::vector<TOccorrenza> Occorrenze(std::string_view testo)
{
    // "DBalias archivio DBpassword a b" gives dbalias at byte 0 with "archivio" at [8, 16), and
    // dbpassword at byte 17 with "a b" at [28, 31).
    std::vector<TOccorrenza> occorrenze;
    for (const TVoceTesto &voce : DividiSuSpaziConPosizioni(testo, Separatori)) {
        std::string minuscola = MinuscoloAscii(voce.Testo);
        if (ENomeParametro(minuscola)) {
            occorrenze.push_back({std::move(minuscola), voce.Inizio, {}, {}});
            continue;
        }
        if (occorrenze.empty())
            continue;
        TOccorrenza &corrente = occorrenze.back();
        // No space goes before the first word, and a tab between two words becomes a space in the
        // value.
        if (!corrente.Valore.empty())
            corrente.Valore += ' ';
        corrente.Valore += voce.Testo;
        // Only words that stay in the value once trimmed: masking a word
        // that is blank or control characters would make a password of it.
        if (!TogliSpazi(voce.Testo).empty()) {
            // The first word that counts fixes the start and each later one moves the end, so
            // blank words around the value stay outside the range.
            if (!corrente.Posizione)
                corrente.Posizione.emplace(voce.Inizio, voce.Fine);
            corrente.Posizione->second = voce.Fine;
        }
    }
    return occorrenze;
}

// Only a leading "~/" is replaced; a path in another form is returned as written.
std::filesystem::path PercorsoFilePassword(const std::string &valore, const TFontiParametri &fonti)
{
    if (valore.starts_with("~/")) {
        if (!fonti.Casa)
            throw std::runtime_error("Il file della password " + valore
                                     + " è nella cartella dell'utente, ma HOME non è impostata");
        // Both characters of "~/" are dropped: a remainder that began with "/" would be an
        // absolute path and replace the home folder instead of being added to it.
        return std::filesystem::path(*fonti.Casa) / valore.substr(2);
    }
    return valore;
}

} // namespace

void ImpostaNomeProgramma(std::string_view argv0)
{
    // Both separators count on every platform. A path that ends in one, or an empty argv0, leaves
    // no last part, and the name set before is kept.
    const auto barra = argv0.find_last_of("/\\");
    const std::string_view nome = barra == std::string_view::npos ? argv0 : argv0.substr(barra + 1);
    if (!nome.empty())
        NomeProgrammaModificabile() = std::string(nome);
}

const std::string &NomeProgramma()
{
    return NomeProgrammaModificabile();
}

// Entries are applied in the order written: "dbalias a DBALIAS b" leaves b, and "dbalias a
// dbalias" leaves no dbalias, since the second value is empty.
TListaParametri DividiParametri(std::string_view testo)
{
    TListaParametri parametri;
    for (const TVoceParametro &voce : VociParametri(testo, TOrigine{}))
        parametri.Imposta(voce.Nome, voce.Valore);
    return parametri;
}

// Repeated names and empty values are kept here; they take effect when the caller applies the
// entries.
std::vector<TVoceParametro> VociParametri(std::string_view testo, const TOrigine &origine)
{
    std::vector<TVoceParametro> voci;
    for (const TOccorrenza &occorrenza : Occorrenze(testo))
        voci.push_back({occorrenza.Nome, TogliSpazi(occorrenza.Valore), origine});
    return voci;
}

std::string_view SenzaCommento(std::string_view riga)
{
    // A line without "#" needs no splitting into words.
    if (riga.find('#') == std::string_view::npos)
        return riga;
    for (const TVoceTesto &voce : DividiSuSpaziConPosizioni(riga, Separatori)) {
        // The bound is tested before the character is read, as a word may begin at the very end of
        // the line. "dbalias x #nota" gives "dbalias x ", with its last space left for the caller
        // to trim.
        if (voce.Inizio < riga.size() && riga[voce.Inizio] == '#')
            return riga.substr(0, voce.Inizio);
    }
    return riga;
}

std::optional<std::vector<TVoceParametro>> AnalizzaFileParametri(std::string_view contenuto,
                                                                 const std::filesystem::path &file)
{
    // The lines without comments joined by spaces, so that a value may go on
    // on the next line, and where each line starts in the joined text.
    std::string testo;
    // Sorted by byte, because the joined text only grows; the binary search below relies on it.
    std::vector<std::pair<std::size_t, std::size_t>> inizi; // (byte, line number)
    for (const TRigaDiTesto &riga : RigheDiTesto(contenuto, TestoDaCodificaLocale)) {
        if (!riga.Difetto.empty())
            throw std::runtime_error(MessaggioRiga(riga, "file dei parametri", file));
        // The comment goes before the lines are joined; afterwards its end could no longer be told
        // from the next line.
        const std::string parole = TogliSpazi(SenzaCommento(riga.Testo));
        if (parole.empty())
            continue;
        if (!testo.empty())
            testo += ' ';
        // Recorded after the joining space and before the words, so the offset is that of the
        // line's first byte.
        inizi.emplace_back(testo.size(), riga.Numero);
        testo += parole;
    }
    // Text without any known name is not this case: it gives an empty list, which
    // AnalizzaParametri reports as missing names and not with the usage text.
    if (testo.empty())
        return std::nullopt;

    std::vector<TVoceParametro> voci;
    for (const TOccorrenza &occorrenza : Occorrenze(testo)) {
        const auto dopo = std::upper_bound(inizi.begin(), inizi.end(), occorrenza.InizioNome,
                                           [](std::size_t byte, const auto &inizio) { return byte < inizio.first; });
        TOrigine origine{TOrigine::TFonte::FileParametri, file, std::prev(dopo)->second, {}};
        voci.push_back({occorrenza.Nome, TogliSpazi(occorrenza.Valore), std::move(origine)});
    }
    return voci;
}

std::string TOrigine::Descrizione() const
{
    switch (Fonte) {
    case TFonte::RigaDiComando:
        return "riga di comando";
    case TFonte::FileParametri:
    case TFonte::FileUtenti:
        return File.string() + ", riga " + std::to_string(Riga);
    case TFonte::FilePassword:
        return File.string();
    case TFonte::Ambiente:
        return "variabile d'ambiente " + Variabile;
    }
    return {};
}

// The pointer refers into Origini and holds only until that vector changes or the TParametri goes
// away.
const TOrigine *TParametri::Origine(std::string_view nome) const
{
    const std::string minuscolo = MinuscoloAscii(nome);
    for (const auto &[n, origine] : Origini) {
        if (n == minuscolo)
            return &origine;
    }
    return nullptr;
}

// Every occurrence with a value is given, also one that a later dbpassword overrides, because its
// text is still there to be masked.
std::vector<std::pair<std::size_t, std::size_t>> PosizioniPassword(std::string_view testo)
{
    std::vector<std::pair<std::size_t, std::size_t>> posizioni;
    for (const TOccorrenza &occorrenza : Occorrenze(testo)) {
        if (occorrenza.Nome == ParametroPassword && occorrenza.Posizione)
            posizioni.push_back(*occorrenza.Posizione);
    }
    return posizioni;
}

std::optional<std::int32_t> CodiceUtenteDalTesto(std::string_view valore)
{
    std::size_t pos = valore.starts_with('+') || valore.starts_with('-') ? 1 : 0;
    const bool negativo = valore.starts_with('-');
    // The negative range reaches one further: 2147483648 is accepted after "-" and refused without
    // it.
    const std::int64_t limite = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negativo ? 1 : 0);
    std::int64_t numero = 0;
    // Empty text and a lone sign have no digit and are not valid.
    bool valido = pos < valore.size();
    for (; valido && pos < valore.size(); ++pos) {
        const char c = valore[pos];
        // The digit test comes first, so other characters never enter the sum. The loop stops as
        // soon as the limit is passed, which keeps the 64-bit number far from overflow however
        // long the text is.
        valido = c >= '0' && c <= '9' && (numero = numero * 10 + (c - '0')) <= limite;
    }
    if (!valido)
        return std::nullopt;
    return static_cast<std::int32_t>(negativo ? -numero : numero);
}

std::int32_t LeggiCodiceUtente(std::string_view valore)
{
    if (const std::optional<std::int32_t> codice = CodiceUtenteDalTesto(valore))
        return *codice;
    throw std::runtime_error("Parametro codice_utente non valido: \"" + std::string(valore)
                             + "\" (un numero intero, da -2147483648 a 2147483647)");
}

// An absent code is read as empty text, so it throws like any other value that is not valid.
std::int32_t LeggiCodiceUtente(const TListaParametri &parametri)
{
    return LeggiCodiceUtente(parametri.Valore(ParametroCodiceUtente).value_or(std::string()));
}

int AttesaConnessione(const TListaParametri &parametri)
{
    const auto testo = parametri.Valore(ParametroAttesa);
    if (!testo)
        return AttesaConnessionePredefinita;
    const std::int32_t secondi = LeggiIntero(*testo);
    // A value out of range is refused, not brought to the nearest limit: 0 throws.
    if (secondi < 1 || secondi > AttesaConnessioneMassima)
        throw std::runtime_error("Parametro dbtimeout non valido: \"" + *testo
                                 + "\" (secondi di attesa della connessione, da 1 a "
                                 + std::to_string(AttesaConnessioneMassima) + ")");
    return secondi;
}

// The text is compared as it stands, so "01" throws although it is the number 1.
bool MantieniImmagine(const TListaParametri &parametri)
{
    const auto testo = parametri.Valore(ParametroMantieniImmagine);
    if (!testo || *testo == "0")
        return false;
    if (*testo == "1")
        return true;
    throw std::runtime_error("Parametro mantieni_immagine non valido: \"" + *testo
                             + "\" (1 lascia l'immagine del desktop, 0 la toglie perché il colore si veda)");
}

namespace {

// Sets a name's value and its origin; an empty value removes both.
void Imposta(TParametri &letti, const std::string &nome, const std::string &valore, const TOrigine &origine)
{
    letti.Lista.Imposta(nome, valore);
    // Removing the old entry first leaves at most one origin for a name. The comparison is exact,
    // so the name must come in lower case.
    std::erase_if(letti.Origini, [&](const auto &voce) { return voce.first == nome; });
    if (!valore.empty())
        letti.Origini.emplace_back(nome, origine);
}

TOrigine DaAmbiente(const char *variabile)
{
    return {TOrigine::TFonte::Ambiente, {}, 0, variabile};
}

} // namespace

TParametri AnalizzaParametri(const std::optional<std::string_view> &primoArgomento, const TFontiParametri &fonti)
{
    std::optional<std::vector<TVoceParametro>> voci;
    // An argument that is present but empty still counts: it gives an empty list, the parameter
    // files are not read, and the names still without a value are reported missing.
    if (primoArgomento)
        voci = VociParametri(*primoArgomento, TOrigine{});
    else
        voci = LeggiFileParametri(fonti.FileParametri ? fonti.FileParametri() : std::vector<TFileParametri>());
    if (!voci)
        throw std::runtime_error(MessaggioUtilizzo());

    TParametri letti;
    // A reference, not a copy: the checks below see what Imposta has added meanwhile.
    const TListaParametri &parametri = letti.Lista;
    // The last entry of a name wins, so a later file overrides an earlier one and can remove its
    // value with an empty one.
    for (const TVoceParametro &voce : *voci)
        Imposta(letti, voce.Nome, voce.Valore, voce.Origine);

    if (!parametri.Contiene(ParametroCodiceUtente) && fonti.FileUtenti && fonti.Login) {
        if (const auto file = fonti.FileUtenti()) {
            if (auto codice = CodiceDalFileUtenti(*file, fonti.Login)) {
                // The code goes into the list as text, so that it is read below in the same way as
                // one written by the user.
                Imposta(letti, ParametroCodiceUtente, std::to_string(codice->Codice),
                        {TOrigine::TFonte::FileUtenti, *file, codice->Riga, {}});
                letti.RigheScartate = std::move(codice->RigheScartate);
            }
        }
    }
    if (!parametri.Contiene(ParametroUtente) && fonti.IscUser)
        Imposta(letti, ParametroUtente, *fonti.IscUser, DaAmbiente("ISC_USER"));
    // A dbpassword with a value leaves the password file unread, and a dbpasswordfile takes
    // precedence over ISC_PASSWORD, which is not tried if reading the file throws.
    if (!parametri.Contiene(ParametroPassword)) {
        if (const auto file = parametri.Valore(ParametroFilePassword)) {
            const std::filesystem::path percorso = PercorsoFilePassword(*file, fonti);
            Imposta(letti, ParametroPassword, LeggiFilePassword(percorso),
                    {TOrigine::TFonte::FilePassword, percorso, 0, {}});
        } else if (fonti.IscPassword) {
            Imposta(letti, ParametroPassword, *fonti.IscPassword, DaAmbiente("ISC_PASSWORD"));
        }
    }
    std::string mancanti;
    // Runs after all sources have had their turn and gathers every missing name into one message,
    // such as "Parametri mancanti: dbserver, dbalias".
    for (const char *nome : NomiParametri) {
        if (!parametri.Contiene(nome))
            mancanti += (mancanti.empty() ? "" : ", ") + std::string(nome);
    }
    if (!mancanti.empty())
        throw std::runtime_error("Parametri mancanti: " + mancanti);

    const auto valore = [&](const char *nome) { return parametri.Valore(nome).value_or(std::string()); };
    // Comes after the check for missing names; before it, an absent code would be reported as a
    // value that is not valid.
    letti.CodiceUtente = LeggiCodiceUtente(parametri);
    letti.Connessione.Server = valore(ParametroServer);
    letti.Connessione.Alias = valore(ParametroAlias);
    letti.Connessione.Utente = valore(ParametroUtente);
    letti.Connessione.Password = valore(ParametroPassword);
    letti.Connessione.AttesaSecondi = AttesaConnessione(parametri);
    letti.MantieniImmagine = MantieniImmagine(parametri);
    return letti;
}
