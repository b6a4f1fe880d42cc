#include "parameters/parametri.h"

#include "common/testo.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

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

template <std::size_t N>
bool InElenco(const std::array<const char *, N> &nomi, const std::string &parola)
{
    return std::any_of(nomi.begin(), nomi.end(), [&](const char *nome) { return parola == nome; });
}

bool ENomeParametro(const std::string &parola)
{
    return InElenco(NomiParametri, parola) || InElenco(NomiParametriFacoltativi, parola);
}

// One parameter as written: its name, its words, and where its non-empty
// words start and end in the text.
struct TOccorrenza {
    std::string Nome;
    std::string Valore;
    std::optional<std::pair<std::size_t, std::size_t>> Posizione;
};

// Walks the words in order; words before the first name belong to no
// parameter and are dropped.
std::vector<TOccorrenza> Occorrenze(std::string_view testo)
{
    std::vector<TOccorrenza> occorrenze;
    for (const TVoceTesto &voce : DividiSuSpaziConPosizioni(testo)) {
        std::string minuscola = MinuscoloAscii(voce.Testo);
        if (ENomeParametro(minuscola)) {
            occorrenze.push_back({std::move(minuscola), {}, {}});
            continue;
        }
        if (occorrenze.empty())
            continue;
        TOccorrenza &corrente = occorrenze.back();
        if (!corrente.Valore.empty())
            corrente.Valore += ' ';
        corrente.Valore += voce.Testo;
        if (voce.Fine > voce.Inizio) {
            if (!corrente.Posizione)
                corrente.Posizione.emplace(voce.Inizio, voce.Fine);
            corrente.Posizione->second = voce.Fine;
        }
    }
    return occorrenze;
}

std::filesystem::path PercorsoFilePassword(const std::string &valore, const TFontiParametri &fonti)
{
    if (valore.starts_with("~/")) {
        if (!fonti.Casa)
            throw std::runtime_error("Il file della password " + valore
                                     + " è nella cartella dell'utente, ma HOME non è impostata");
        return std::filesystem::path(*fonti.Casa) / valore.substr(2);
    }
    return valore;
}

} // namespace

void ImpostaNomeProgramma(std::string_view argv0)
{
    const auto barra = argv0.find_last_of("/\\");
    const std::string_view nome = barra == std::string_view::npos ? argv0 : argv0.substr(barra + 1);
    if (!nome.empty())
        NomeProgrammaModificabile() = std::string(nome);
}

const std::string &NomeProgramma()
{
    return NomeProgrammaModificabile();
}

TListaParametri DividiParametri(std::string_view testo)
{
    TListaParametri parametri;
    for (const TOccorrenza &occorrenza : Occorrenze(testo))
        parametri.Imposta(occorrenza.Nome, TogliSpazi(occorrenza.Valore));
    return parametri;
}

std::vector<std::pair<std::size_t, std::size_t>> PosizioniPassword(std::string_view testo)
{
    std::vector<std::pair<std::size_t, std::size_t>> posizioni;
    for (const TOccorrenza &occorrenza : Occorrenze(testo)) {
        if (occorrenza.Nome == ParametroPassword && occorrenza.Posizione)
            posizioni.push_back(*occorrenza.Posizione);
    }
    return posizioni;
}

std::int32_t LeggiCodiceUtente(std::string_view valore)
{
    std::size_t pos = valore.starts_with('+') || valore.starts_with('-') ? 1 : 0;
    const bool negativo = valore.starts_with('-');
    const std::int64_t limite = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negativo ? 1 : 0);
    std::int64_t numero = 0;
    bool valido = pos < valore.size();
    for (; valido && pos < valore.size(); ++pos) {
        const char c = valore[pos];
        valido = c >= '0' && c <= '9' && (numero = numero * 10 + (c - '0')) <= limite;
    }
    if (!valido)
        throw std::runtime_error("Parametro codice_utente non valido: \"" + std::string(valore)
                                 + "\" (un numero intero, da -2147483648 a 2147483647)");
    return static_cast<std::int32_t>(negativo ? -numero : numero);
}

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
    if (secondi < 1 || secondi > AttesaConnessioneMassima)
        throw std::runtime_error("Parametro dbtimeout non valido: \"" + *testo
                                 + "\" (secondi di attesa della connessione, da 1 a "
                                 + std::to_string(AttesaConnessioneMassima) + ")");
    return secondi;
}

TParametri AnalizzaParametri(const std::optional<std::string_view> &primoArgomento, const TFontiParametri &fonti)
{
    std::optional<std::string> testoDaiFile;
    if (!primoArgomento)
        testoDaiFile = LeggiFileParametri(fonti.FileParametri);
    if (!primoArgomento && !testoDaiFile)
        throw std::runtime_error(MessaggioUtilizzo());

    TParametri letti;
    TListaParametri &parametri = letti.Lista;
    parametri = DividiParametri(primoArgomento ? *primoArgomento : *testoDaiFile);

    if (!parametri.Contiene(ParametroCodiceUtente) && fonti.FileUtenti && fonti.Login) {
        if (const auto codice = CodiceDalFileUtenti(*fonti.FileUtenti, fonti.Login))
            parametri.Imposta(ParametroCodiceUtente, std::to_string(*codice));
    }
    if (!parametri.Contiene(ParametroUtente) && fonti.IscUser)
        parametri.Imposta(ParametroUtente, *fonti.IscUser);
    if (!parametri.Contiene(ParametroPassword)) {
        if (const auto file = parametri.Valore(ParametroFilePassword))
            parametri.Imposta(ParametroPassword, LeggiFilePassword(PercorsoFilePassword(*file, fonti)));
        else if (fonti.IscPassword)
            parametri.Imposta(ParametroPassword, *fonti.IscPassword);
    }

    std::string mancanti;
    for (const char *nome : NomiParametri) {
        if (!parametri.Contiene(nome))
            mancanti += (mancanti.empty() ? "" : ", ") + std::string(nome);
    }
    if (!mancanti.empty())
        throw std::runtime_error("Parametri mancanti: " + mancanti);

    const auto valore = [&](const char *nome) { return parametri.Valore(nome).value_or(std::string()); };
    letti.CodiceUtente = LeggiCodiceUtente(parametri);
    letti.Connessione.Server = valore(ParametroServer);
    letti.Connessione.Alias = valore(ParametroAlias);
    letti.Connessione.Utente = valore(ParametroUtente);
    letti.Connessione.Password = valore(ParametroPassword);
    letti.Connessione.AttesaSecondi = AttesaConnessione(parametri);
    return letti;
}
