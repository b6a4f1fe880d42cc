#pragma once

#include "common/scadenza.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Firebird {
class IAttachment;
}
class TStato;

// A connection to the settings database through the Firebird client.
class TDatabase
{
public:
    TDatabase() = default;
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // "server:alias", the client's form of a database on a server.
    void ImpostaNomeDatabase(const std::string &nome);
    void ImpostaCredenziali(const std::string &utente, const std::string &password);
    // How long opening the connection may wait for the server's first
    // answer; opening it and every later call on it may wait that long plus
    // MargineRisposta.
    void ImpostaAttesaConnessione(int secondi);

    // Beyond the connection's wait, a call on the open connection may take
    // this long: a row lock that the server waits for on its own
    // (TTransazione::AttesaBlocco), and some slack.
    static constexpr int MargineRisposta = 8;
    int AttesaRisposta() const { return FAttesa + MargineRisposta; }

    // A call into the client that waits for the server on this open
    // connection. While the object lives the call counts as a wait on this
    // database (AttesaDatabaseInCorso) and is bounded by AttesaRisposta():
    // past it the connection is closed by force, which makes the call return
    // with a failure, and every failure on that connection is then reported
    // as the server that did not answer. The next operation opens it again.
    class TChiamata
    {
    public:
        explicit TChiamata(TDatabase &database);
        ~TChiamata();
        TChiamata(const TChiamata &) = delete;
        TChiamata &operator=(const TChiamata &) = delete;

    private:
        TDatabase &FDatabase;
        std::uint64_t FAttesa;
    };

    void Apri();
    bool Connesso() const { return FConnessione != nullptr; }
    void Chiudi();

    // Whether the server or the network dropped the connection; Riapri opens
    // it again with the same settings.
    bool ConnessionePersa() const { return FPersa; }
    void Riapri();

    // Drops the open connection at once, with no word to the server, for a
    // program that is leaving and must not wait for a server that may not
    // answer: the client closes its socket and the server sees the
    // connection drop. It counts as lost from then on: Chiudi's detach fails
    // at once and the connection is released.
    void Abbandona();

    // "Database server:alias, utente USER": where a failure happened.
    std::string Descrizione() const;

    // For transactions and queries on this connection.
    Firebird::IAttachment *Connessione() const { return FConnessione; }
    // Throws the failure in `stato` as a TErroreDatabase of this connection.
    [[noreturn]] void Fallimento(TStato &stato);

private:
    void Taglia();
    [[noreturn]] void FallimentoDelClient(const std::string &testo, std::vector<std::intptr_t> codici);

    std::string FNome;
    std::string FUtente;
    std::string FPassword;
    int FAttesa = 10;
    Firebird::IAttachment *FConnessione = nullptr;
    bool FPersa = false;
    std::atomic<bool> FTagliata = false;
    TScadenza FLimite{[this] { Taglia(); }};
};

// Loads the database client library now, with the system libraries it
// would load at each opening (TieniLibrerieDellApertura), if it can; a
// failure is reported by the first connection, which names the database.
// For a program that starts a thread before it connects: under Wine, on two
// cores, loading a library within some 30 ms after another thread of the
// process started costs 20 to 30 ms more (bench/README.md), and an opening
// loads three.
void CaricaClientDatabase();

// Where a call of this process is waiting for a database server right now,
// opening a connection or on an open one ("Database server:alias, utente
// USER"), or nothing.
std::optional<std::string> AttesaDatabaseInCorso();
