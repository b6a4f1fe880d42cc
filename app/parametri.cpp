/*
 * Turns the parameter text into name/value pairs in one pass over its words, then checks that the
 * required names are there. DividiParametri accepts incomplete text; AnalizzaParametri builds on
 * it and throws std::runtime_error when the text is absent or a required name is missing.
 */
#include "app/parametri.h"

#include "common/testo.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr const char *MessaggioUtilizzo =
    "Parametri mancanti.\r\n"
    "Utilizzo:\r\n"
    "  Velaturo.exe \"Codice_utente 1 DBServer <ip> DBalias <alias> DBuser <utente> DBpassword <pwd>\"";

bool ENomeParametro(const std::string &parola)
{
    const auto uguale = [&](const char *nome) { return parola == nome; };
    return std::any_of(NomiParametri.begin(), NomiParametri.end(), uguale)
        || std::any_of(NomiParametriFacoltativi.begin(), NomiParametriFacoltativi.end(), uguale);
}

} // namespace

TListaParametri DividiParametri(std::string_view testo)
{
    TListaParametri parametri;
    std::optional<std::string> nomeInAttesa;
    std::string valoreInAttesa;

    const auto memorizza = [&] {
        if (nomeInAttesa)
            parametri.Imposta(*nomeInAttesa, TogliSpazi(valoreInAttesa));
    };

    // "DBuser anna maria DBalias x" stores "anna maria" under dbuser and "x" under dbalias. Words
    // before the first name are dropped, as no name is waiting for them.
    for (const std::string &parola : DividiSuSpazi(testo)) {
        std::string minuscola = MinuscoloAscii(parola);
        if (ENomeParametro(minuscola)) {
            memorizza();
            nomeInAttesa = std::move(minuscola);
            valoreInAttesa.clear();
        } else {
            if (!valoreInAttesa.empty())
                valoreInAttesa += ' ';
            valoreInAttesa += parola;
        }
    }
    // No further name follows the last parameter to store it, so it is stored here.
    memorizza();
    return parametri;
}

TListaParametri AnalizzaParametri(const std::optional<std::string_view> &primoArgomento)
{
    if (!primoArgomento)
        throw std::runtime_error(MessaggioUtilizzo);

    TListaParametri parametri = DividiParametri(*primoArgomento);

    // Gathers the missing names before throwing, so that one message lists them all.
    std::string mancanti;
    for (const char *nome : NomiParametri) {
        if (!parametri.Contiene(nome))
            mancanti += (mancanti.empty() ? "" : ", ") + std::string(nome);
    }
    if (!mancanti.empty())
        throw std::runtime_error("Parametri mancanti: " + mancanti);
    return parametri;
}

std::int32_t LeggiCodiceUtente(const TListaParametri &parametri)
{
    return LeggiIntero(parametri.Valore(ParametroCodiceUtente).value_or(std::string()));
}
