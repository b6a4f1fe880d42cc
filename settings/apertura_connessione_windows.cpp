#include "settings/apertura_connessione.h"

#include "common/scadenza.h"
#include "settings/client_firebird.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// Windows offers no list of the process's own sockets, so an opening that
// stops half-way (the server answered once, then went silent) cannot be
// cut: the client's own timeout covers only the server's first answer. The
// opening runs on a thread of its own, and the caller stops waiting for it
// at the bound. The thread ends when the client gives up, or when the
// process ends; a connection that opens after the caller left is closed.
// A process that ends at the bound anyway opens on the caller's thread.

namespace {

TFineAperturaScaduta FineProcesso = nullptr;

TEsitoApertura Attacca(Firebird::IProvider *provider, const std::string &nome,
                       const std::vector<unsigned char> &parametri)
{
    TEsitoApertura esito;
    TStato stato;
    esito.connessione =
        provider->attachDatabase(&stato, nome.c_str(), static_cast<unsigned>(parametri.size()), parametri.data());
    if (stato.Fallito()) {
        esito.connessione = nullptr;
        esito.testo = stato.Testo();
        esito.codici = stato.Codici();
    }
    return esito;
}

// What the opening's thread and its caller share; the last of the two to
// let go frees it.
struct TAperturaCondivisa {
    std::mutex mutex;
    std::condition_variable conclusa;
    bool finita = false;
    bool abbandonata = false;
    TEsitoApertura esito;
};

void Apri(const std::shared_ptr<TAperturaCondivisa> &condivisa, Firebird::IProvider *provider,
          const std::string &nome, const std::vector<unsigned char> &parametri)
{
    TEsitoApertura esito = Attacca(provider, nome, parametri);
    provider->release();
    std::unique_lock blocco(condivisa->mutex);
    if (!condivisa->abbandonata) {
        condivisa->esito = std::move(esito);
        condivisa->finita = true;
        condivisa->conclusa.notify_one();
        return;
    }
    blocco.unlock();
    // Nobody waits for this connection any more. A detach that succeeds
    // releases the handle.
    if (esito.connessione != nullptr) {
        TStato stato;
        esito.connessione->detach(&stato);
        if (stato.Fallito())
            esito.connessione->release();
    }
}

} // namespace

void ImpostaFineAperturaScaduta(TFineAperturaScaduta fine)
{
    FineProcesso = fine;
}

TEsitoApertura ApriConnessioneLimitata(Firebird::IProvider *provider, const std::string &nome,
                                       const std::vector<unsigned char> &parametri, std::chrono::seconds limite,
                                       const std::string &fallimentoScaduta)
{
    if (FineProcesso != nullptr) {
        TScadenza scadenza([&fallimentoScaduta] { FineProcesso(fallimentoScaduta); });
        scadenza.Arma(limite);
        return Attacca(provider, nome, parametri);
    }

    auto condivisa = std::make_shared<TAperturaCondivisa>();
    provider->addRef();
    try {
        std::thread(Apri, condivisa, provider, nome, parametri).detach();
    } catch (...) {
        provider->release();
        throw;
    }
    std::unique_lock blocco(condivisa->mutex);
    if (!condivisa->conclusa.wait_for(blocco, limite, [&condivisa] { return condivisa->finita; })) {
        condivisa->abbandonata = true;
        TEsitoApertura scaduta;
        scaduta.scaduta = true;
        return scaduta;
    }
    return std::move(condivisa->esito);
}
