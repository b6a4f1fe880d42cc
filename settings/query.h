#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Firebird {
class IMessageMetadata;
class IMetadataBuilder;
class IResultSet;
class IStatement;
}
class TDatabase;
class TStato;
class TTransazione;

// A statement with named parameters (":NOME") run in a transaction of its
// connection. Texts are UTF-8; a parameter is sent in the type it is bound
// as, whatever the column's type, and the server converts it or fails.
class TQuery
{
public:
    TQuery(TDatabase &database, TTransazione &transazione);
    ~TQuery();
    TQuery(const TQuery &) = delete;
    TQuery &operator=(const TQuery &) = delete;

    // Replaces the statement, joining its lines; earlier bindings are dropped.
    // The same statement again, after ChiudiRighe, keeps the server's
    // preparation of it: reading another setting costs no new preparation.
    void ImpostaSQL(const std::vector<std::string> &righe);
    void LegaTesto(const std::string &parametro, const std::string &valore);
    // Sent as a 32-bit integer.
    void LegaIntero(const std::string &parametro, std::int32_t valore);

    // Runs a selecting statement and moves to its first row, if any.
    void Apri();
    void Successivo();
    bool FineDati() const { return FFineDati; }
    // A column of the current row. A CHAR value comes without the blanks
    // that pad it to its width; NULL reads as "" or 0.
    std::string CampoTesto(const std::string &colonna) const;
    std::int64_t CampoIntero(const std::string &colonna) const;
    bool CampoNullo(const std::string &colonna) const;
    // Closes the rows and releases the statement.
    void Chiudi();
    // Closes the rows only: the statement stays prepared for another run.
    void ChiudiRighe();

    // Runs a statement that returns no rows.
    void Esegui();

    // Runs a statement that gives exactly one row of `colonne` columns and
    // reads that row with the execution: the server prepares, runs and
    // answers it in one exchange, and nothing stays prepared on it. Each
    // column comes as the server's text of it (UTF-8; a CHAR value with the
    // blanks that pad it), or nothing when it is NULL. A row with a text of
    // 1024 characters or more, padding included, costs one more exchange.
    std::vector<std::optional<std::string>> LeggiRiga(unsigned colonne);

private:
    using TValore = std::variant<std::string, std::int32_t>;

    void Prepara();
    // The input message of the values bound, in the types they are bound as,
    // described through `builder` (released here).
    void CostruisciIngresso(Firebird::IMetadataBuilder *builder);
    // LeggiRiga's execution with every column asked for in `lunghezza`
    // bytes; nothing when the first, shorter length may have cut a value.
    std::optional<std::vector<std::optional<std::string>>> EseguiRiga(unsigned colonne, unsigned lunghezza);
    [[noreturn]] void Fallimento(TStato &stato);
    unsigned Colonna(const std::string &nome) const;

    TDatabase &FDatabase;
    TTransazione &FTransazione;
    std::string FSQL;                    // with "?" in place of the names
    std::vector<std::string> FPosizioni; // the parameter name at each "?"
    std::vector<std::pair<std::string, TValore>> FParametri;

    Firebird::IStatement *FStatement = nullptr;
    Firebird::IMessageMetadata *FIngresso = nullptr;
    std::vector<unsigned char> FDatiIngresso;
    Firebird::IResultSet *FRisultato = nullptr;
    Firebird::IMessageMetadata *FUscita = nullptr;
    std::vector<unsigned char> FRiga;
    bool FFineDati = true;
};
