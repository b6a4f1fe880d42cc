#include "settings/apertura_connessione.h"

#include "common/scadenza.h"
#include "settings/client_firebird.h"
#include "settings/socket_apertura.h"

#include <atomic>

namespace {

// "host[/port]" of "host[/port]:alias"; an IPv6 host is in brackets.
std::string ServerDelNome(const std::string &nome)
{
    const size_t host = nome.starts_with('[') ? nome.find(']') : 0;
    return nome.substr(0, nome.find(':', host == std::string::npos ? 0 : host));
}

} // namespace

void ImpostaFineAperturaScaduta(TFineAperturaScaduta) {}

TEsitoApertura ApriConnessioneLimitata(Firebird::IProvider *provider, const std::string &nome,
                                       const std::vector<unsigned char> &parametri, std::chrono::seconds limite,
                                       const std::string &)
{
    // While the connection opens the client has no handle that could close
    // it: its socket is shut down directly.
    const TSocketApertura apertura;
    std::atomic<bool> tagliata = false;
    TEsitoApertura esito;
    TStato stato;
    {
        TScadenza taglio([&] {
            tagliata = true;
            apertura.Taglia(ServerDelNome(nome));
        });
        taglio.Arma(limite);
        esito.connessione = provider->attachDatabase(&stato, nome.c_str(), static_cast<unsigned>(parametri.size()),
                                                     parametri.data());
        taglio.Disarma();
    }
    if (stato.Fallito()) {
        esito.connessione = nullptr;
        esito.testo = stato.Testo();
        esito.codici = stato.Codici();
        esito.scaduta = tagliata;
    }
    return esito;
}
