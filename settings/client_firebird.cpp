/*
 * Loads the Firebird client at run time and reads the outcome of calls into it. ClientFirebird
 * keeps the one master interface, and each TStato takes its status vector from it, so constructing
 * a TStato may itself load the library and throw.
 */
#include "settings/client_firebird.h"

#include "settings/libreria_dinamica.h"

#include <stdexcept>

Firebird::IMaster *CaricaClientFirebird(const std::string &libreria)
{
    std::string motivo;
    void *modulo = ApriLibreria(libreria, motivo);
    if (modulo == nullptr)
        throw std::runtime_error("Impossibile caricare la libreria client di Firebird \"" + libreria
                                 + "\"" + (motivo.empty() ? "" : ": " + motivo));
    using TFunzione = Firebird::IMaster *(*)();
    const auto funzione = reinterpret_cast<TFunzione>(SimboloLibreria(modulo, "fb_get_master_interface"));
    if (funzione == nullptr)
        throw std::runtime_error("La libreria \"" + libreria
                                 + "\" non è un client di Firebird 3 o successivo");
    // The library stays loaded: the client keeps threads of its own.
    return funzione();
}

// Threads that arrive together on the first call wait for a single load, as the language
// guarantees for a local static.
Firebird::IMaster *ClientFirebird()
{
    // A failed load throws and is tried again on the next call.
    static Firebird::IMaster *const master = CaricaClientFirebird(NomeLibreriaClient);
    return master;
}

TStato::TStato() : FStato(ClientFirebird()->getStatus()) {}

TStato::~TStato()
{
    FStato.dispose();
}

std::string TStato::Testo()
{
    char testo[2048] = {};
    ClientFirebird()->getUtilInterface()->formatStatus(testo, sizeof testo, &FStato);
    std::string risultato(testo);
    // Trailing newlines and blanks go, since callers put this text inside brackets.
    while (!risultato.empty() && (risultato.back() == '\n' || risultato.back() == ' '))
        risultato.pop_back();
    return risultato.empty() ? "errore sconosciuto del database" : risultato;
}

std::vector<std::intptr_t> TStato::Codici() const
{
    std::vector<std::intptr_t> codici;
    const std::intptr_t *voce = FStato.getErrors();
    // The vector is a run of tags, each followed by its value; isc_arg_cstring alone has two, a
    // length and a pointer. So gds, A, cstring, 5, p, gds, B, end yields {A, B}; stepping by one
    // after cstring would take the pointer for a tag.
    while (voce != nullptr && *voce != isc_arg_end) {
        const std::intptr_t tipo = *voce++;
        if (tipo == isc_arg_gds)
            codici.push_back(*voce);
        voce += tipo == isc_arg_cstring ? 2 : 1;
    }
    return codici;
}
