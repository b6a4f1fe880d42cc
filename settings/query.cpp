/*
 * Runs SQL for TQuery through the client's object interface: named parameters become "?", the
 * bound values are packed into one message buffer, and rows come back in another buffer that the
 * field readers decode by offset. Apri and Esegui go through Prepara and keep the statement
 * prepared, while LeggiRiga executes directly on the connection and prepares nothing. The order is
 * ImpostaSQL, then the bindings, then a run in a transaction that is already started. Client
 * objects are held as raw pointers, set back to null once released or after a failed call, so that
 * Chiudi can be called at any point.
 */
#include "settings/query.h"

#include "settings/client_firebird.h"
#include "settings/database.h"
#include "settings/transazione.h"

#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

// In dialect 3 double quotes enclose names and single quotes enclose texts; ParametriPosizionali
// skips both.
constexpr unsigned DialettoSQL = 3;
constexpr unsigned CharsetUtf8 = 4;
// In bytes: the longest VARCHAR the server has.
constexpr unsigned LunghezzaMassimaTesto = 32765;
// What a row read with its execution first asks for each column: 1024
// characters, which for UTF-8 the server sizes at 4 bytes each. A row of the
// longest texts would have the client and the server fill a buffer of 32 KiB
// a column at every read.
constexpr unsigned CaratteriRiga = 1024;
constexpr unsigned LunghezzaRiga = CaratteriRiga * 4; // in bytes

// Counts every byte that does not continue a character (continuation bytes have the form
// 10xxxxxx). "più" is 4 bytes and counts as 3 characters.
std::size_t CaratteriUtf8(const unsigned char *testo, std::size_t byte)
{
    return static_cast<std::size_t>(
        std::count_if(testo, testo + byte, [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

bool InizioNome(char c)
{
    // The cast matters: isalpha is undefined for a negative char, which the bytes of a non-ASCII
    // character can be.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool ParteNome(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Turns ":NOME" into "?" outside quoted texts and names, noting the names
// in their order.
std::string ParametriPosizionali(const std::string &sql, std::vector<std::string> &nomi)
{
    // "NOME = :NOME" gives "NOME = ?" and adds "NOME" to `nomi`. A name used twice is added twice,
    // one entry for each "?".
    std::string risultato;
    char virgolette = 0;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (virgolette != 0) {
            // A doubled quote inside a text closes it and opens it again at once, so the scan is
            // still inside the text afterwards.
            if (c == virgolette)
                virgolette = 0;
        } else if (c == '\'' || c == '"') {
            virgolette = c;
        } else if (c == ':' && i + 1 < sql.size() && InizioNome(sql[i + 1])) {
            size_t fine = i + 1;
            while (fine < sql.size() && ParteNome(sql[fine]))
                ++fine;
            nomi.push_back(sql.substr(i + 1, fine - i - 1));
            risultato += '?';
            // Stops on the name's last character, because the loop's own increment then moves past
            // it.
            i = fine - 1;
            continue;
        }
        risultato += c;
    }
    return risultato;
}

template<typename T>
T Leggi(const unsigned char *dati)
{
    // Copied with memcpy because the buffer is plain bytes: reading it through a cast pointer
    // would break the aliasing rules.
    T valore;
    std::memcpy(&valore, dati, sizeof valore);
    return valore;
}

template<typename T>
void Scrivi(unsigned char *dati, T valore)
{
    std::memcpy(dati, &valore, sizeof valore);
}

} // namespace

TQuery::TQuery(TDatabase &database, TTransazione &transazione)
    : FDatabase(database), FTransazione(transazione)
{
}

TQuery::~TQuery()
{
    // Still uses FDatabase, so the database object must outlive the query.
    Chiudi();
}

void TQuery::ImpostaSQL(const std::vector<std::string> &righe)
{
    ChiudiRighe();
    std::string sql;
    for (const std::string &riga : righe)
        sql += (sql.empty() ? "" : "\n") + riga;
    std::vector<std::string> posizioni;
    std::string posizionale = ParametriPosizionali(sql, posizioni);
    if (posizionale != FSQL) {
        // The old statement has to go before FSQL changes: Prepara prepares only when FStatement
        // is null, and would otherwise run the previous text.
        Chiudi();
        FSQL = std::move(posizionale);
        FPosizioni = std::move(posizioni);
    }
    // Done even when the text is unchanged, so every run binds its values after ImpostaSQL.
    FParametri.clear();
}

void TQuery::LegaTesto(const std::string &parametro, const std::string &valore)
{
    FParametri.emplace_back(parametro, valore);
}

void TQuery::LegaIntero(const std::string &parametro, std::int32_t valore)
{
    FParametri.emplace_back(parametro, valore);
}

void TQuery::Fallimento(TStato &stato)
{
    FDatabase.Fallimento(stato);
}

void TQuery::Prepara()
{
    ChiudiRighe();
    TStato stato;
    if (FStatement == nullptr) {
        {
            const TDatabase::TChiamata chiamata(FDatabase);
            FStatement = FDatabase.Connessione()->prepare(&stato, FTransazione.Transazione(), 0, FSQL.c_str(),
                                                          DialettoSQL,
                                                          Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        }
        if (stato.Fallito()) {
            // Cleared before Fallimento, which does not return, so that the destructor does not
            // free a statement that was never made.
            FStatement = nullptr;
            Fallimento(stato);
        }
    }

    // The input message is described by the values as bound, not by the
    // columns: a code too large for a SMALLINT column is refused by the
    // server instead of being cut to another user's code.
    Firebird::IMessageMetadata *descritto = FStatement->getInputMetadata(&stato);
    if (stato.Fallito())
        Fallimento(stato);
    Firebird::IMetadataBuilder *builder = descritto->getBuilder(&stato);
    descritto->release();
    if (stato.Fallito())
        Fallimento(stato);
    CostruisciIngresso(builder);
}

void TQuery::CostruisciIngresso(Firebird::IMetadataBuilder *builder)
{
    TStato stato;
    std::vector<const TValore *> valori;
    for (unsigned i = 0; i < FPosizioni.size(); ++i) {
        // Searched from the end, so that the latest binding of a name wins when it was bound more
        // than once.
        const auto legato = std::find_if(FParametri.rbegin(), FParametri.rend(),
                                         [&](const auto &voce) { return voce.first == FPosizioni[i]; });
        if (legato == FParametri.rend()) {
            // The builder is a raw reference owned by this method, so it is released before the
            // exception leaves.
            builder->release();
            throw std::logic_error("parametro :" + FPosizioni[i] + " non legato");
        }
        valori.push_back(&legato->second);
        if (const auto *testo = std::get_if<std::string>(&legato->second)) {
            // The added 1 is the flag that marks the type as nullable; the readers below mask it
            // off with ~1u.
            builder->setType(&stato, i, SQL_VARYING + 1);
            // An empty text is still declared 1 byte wide; its real length, 0, goes in the prefix
            // written with the data.
            builder->setLength(&stato, i, static_cast<unsigned>(std::max<size_t>(testo->size(), 1)));
            builder->setCharSet(&stato, i, CharsetUtf8);
        } else {
            builder->setType(&stato, i, SQL_LONG + 1);
            builder->setLength(&stato, i, sizeof(std::int32_t));
            builder->setScale(&stato, i, 0);
        }
    }
    FIngresso = builder->getMetadata(&stato);
    builder->release();
    if (stato.Fallito()) {
        FIngresso = nullptr;
        Fallimento(stato);
    }
    // Differs when the text holds a "?" of its own: the prepared statement then counts one more
    // parameter than there are names.
    if (FIngresso->getCount(&stato) != valori.size())
        throw std::logic_error("numero di parametri diverso da quello dell'istruzione");

    FDatiIngresso.assign(FIngresso->getMessageLength(&stato), 0);
    for (unsigned i = 0; i < valori.size(); ++i) {
        unsigned char *dato = FDatiIngresso.data() + FIngresso->getOffset(&stato, i);
        Scrivi<std::int16_t>(FDatiIngresso.data() + FIngresso->getNullOffset(&stato, i), 0);
        if (const auto *testo = std::get_if<std::string>(valori[i])) {
            // A VARCHAR is a 16-bit byte count followed by the bytes: "abc" is written as 3 and
            // then its three bytes. The null indicator set just above is 0, meaning a value is
            // present.
            Scrivi(dato, static_cast<std::uint16_t>(testo->size()));
            std::memcpy(dato + sizeof(std::uint16_t), testo->data(), testo->size());
        } else {
            Scrivi(dato, std::get<std::int32_t>(*valori[i]));
        }
    }
    if (stato.Fallito())
        Fallimento(stato);
}

void TQuery::Apri()
{
    Prepara();
    TStato stato;
    {
        const TDatabase::TChiamata chiamata(FDatabase);
        FRisultato = FStatement->openCursor(&stato, FTransazione.Transazione(), FIngresso,
                                            FDatiIngresso.data(), nullptr, 0);
    }
    if (stato.Fallito()) {
        FRisultato = nullptr;
        Fallimento(stato);
    }
    FUscita = FRisultato->getMetadata(&stato);
    if (stato.Fallito()) {
        FUscita = nullptr;
        Fallimento(stato);
    }
    // The buffer must have its full size before the first fetch, which writes a whole row into it.
    // With no rows, Successivo leaves FineDati true.
    FRiga.assign(FUscita->getMessageLength(&stato), 0);
    Successivo();
}

void TQuery::Successivo()
{
    TStato stato;
    int esito;
    {
        const TDatabase::TChiamata chiamata(FDatabase);
        esito = FRisultato->fetchNext(&stato, FRiga.data());
    }
    if (stato.Fallito())
        Fallimento(stato);
    // Each fetch overwrites FRiga, so a column has to be read before moving on.
    FFineDati = esito != Firebird::IStatus::RESULT_OK;
}

unsigned TQuery::Colonna(const std::string &nome) const
{
    TStato stato;
    // With no current row the count is 0 and FUscita is not touched: it is null before Apri. After
    // LeggiRiga, too, columns cannot be read by name.
    const unsigned colonne = FFineDati ? 0 : FUscita->getCount(&stato);
    for (unsigned i = 0; i < colonne; ++i) {
        // The comparison is exact, including case; the server turns unquoted aliases into
        // capitals.
        if (nome == FUscita->getAlias(&stato, i))
            return i;
    }
    throw std::logic_error("colonna " + nome + " assente o nessuna riga");
}

bool TQuery::CampoNullo(const std::string &colonna) const
{
    TStato stato;
    return Leggi<std::int16_t>(FRiga.data() + FUscita->getNullOffset(&stato, Colonna(colonna))) != 0;
}

std::string TQuery::CampoTesto(const std::string &colonna) const
{
    if (CampoNullo(colonna))
        return {};
    TStato stato;
    const unsigned i = Colonna(colonna);
    const unsigned char *dato = FRiga.data() + FUscita->getOffset(&stato, i);
    switch (FUscita->getType(&stato, i) & ~1u) {
    case SQL_TEXT: {
        // CHAR values are padded with blanks, which SQL does not count.
        std::string testo(reinterpret_cast<const char *>(dato), FUscita->getLength(&stato, i));
        // "AB  " has its last non-blank at 1 and is cut to 2 characters. For a value of blanks
        // only the search gives npos, and npos + 1 wraps to 0, which empties the text.
        testo.erase(testo.find_last_not_of(' ') + 1);
        return testo;
    }
    case SQL_VARYING:
        return std::string(reinterpret_cast<const char *>(dato) + sizeof(std::uint16_t),
                           Leggi<std::uint16_t>(dato));
    default:
        // Integers are given as decimal text; a column of another type ends in CampoIntero's
        // exception.
        return std::to_string(CampoIntero(colonna));
    }
}

std::int64_t TQuery::CampoIntero(const std::string &colonna) const
{
    if (CampoNullo(colonna))
        return 0;
    TStato stato;
    const unsigned i = Colonna(colonna);
    const unsigned char *dato = FRiga.data() + FUscita->getOffset(&stato, i);
    // A scaled number is stored as an integer without its decimal point: 12.34 with scale -2 is
    // held as 1234. It is refused rather than returned a hundred times too large.
    if (FUscita->getScale(&stato, i) == 0) {
        switch (FUscita->getType(&stato, i) & ~1u) {
        case SQL_SHORT:
            return Leggi<std::int16_t>(dato);
        case SQL_LONG:
            return Leggi<std::int32_t>(dato);
        case SQL_INT64:
            return Leggi<std::int64_t>(dato);
        }
    }
    throw std::logic_error("la colonna " + colonna + " non è un intero");
}

void TQuery::ChiudiRighe()
{
    if (FRisultato != nullptr) {
        TStato stato;
        {
            const TDatabase::TChiamata chiamata(FDatabase);
            FRisultato->close(&stato);
        }
        // A successful close also releases the result set, while a failed one leaves the reference
        // to be released here. The failure is not reported, since this also runs from the
        // destructor.
        if (stato.Fallito())
            FRisultato->release();
        FRisultato = nullptr;
    }
    if (FUscita != nullptr) {
        FUscita->release();
        FUscita = nullptr;
    }
    if (FIngresso != nullptr) {
        FIngresso->release();
        FIngresso = nullptr;
    }
    FFineDati = true;
}

void TQuery::Chiudi()
{
    // The cursor is closed before the statement it came from. FSQL and the bindings stay, so a
    // later run prepares the same text again.
    ChiudiRighe();
    if (FStatement != nullptr) {
        TStato stato;
        {
            const TDatabase::TChiamata chiamata(FDatabase);
            FStatement->free(&stato);
        }
        // As with the result set, free releases the object only when it succeeds.
        if (stato.Fallito())
            FStatement->release();
        FStatement = nullptr;
    }
}

void TQuery::Esegui()
{
    Prepara();
    TStato stato;
    {
        const TDatabase::TChiamata chiamata(FDatabase);
        FStatement->execute(&stato, FTransazione.Transazione(), FIngresso, FDatiIngresso.data(), nullptr,
                            nullptr);
    }
    if (stato.Fallito())
        Fallimento(stato);
}

// A value longer than the length asked for makes the server refuse the row
// as truncated; a longer text whose characters past that length are all
// blanks (a padded CHAR value, most often) comes cut there without a word.
// Either way the row is read again with the longest length a column can
// hold.
std::vector<std::optional<std::string>> TQuery::LeggiRiga(unsigned colonne)
{
    // Frees any prepared statement and the previous input message, which is rebuilt below from the
    // current bindings.
    Chiudi();
    TStato stato;
    CostruisciIngresso(ClientFirebird()->getMetadataBuilder(&stato, static_cast<unsigned>(FPosizioni.size())));
    std::optional<std::vector<std::optional<std::string>>> riga = EseguiRiga(colonne, LunghezzaRiga);
    // The statement can run twice, so it must be one that may be repeated, such as a SELECT. The
    // second call never returns nothing, because both of those exits require the shorter length;
    // `riga` therefore has a value below.
    if (!riga)
        riga = EseguiRiga(colonne, LunghezzaMassimaTesto);
    ChiudiRighe();
    return std::move(*riga);
}

std::optional<std::vector<std::optional<std::string>>> TQuery::EseguiRiga(unsigned colonne, unsigned lunghezza)
{
    const bool ridotta = lunghezza == LunghezzaRiga;
    // Drops only the description of the first try. FIngresso and its data stay, because the second
    // try sends the same parameters.
    if (FUscita != nullptr) {
        FUscita->release();
        FUscita = nullptr;
    }
    // No statement is prepared, so nothing describes the row: every column
    // is asked for as a text of `lunghezza` bytes. Only the row's
    // description goes to the server, which answers with the bytes each
    // value has.
    TStato stato;
    Firebird::IMetadataBuilder *builder = ClientFirebird()->getMetadataBuilder(&stato, colonne);
    for (unsigned i = 0; i < colonne; ++i) {
        builder->setType(&stato, i, SQL_VARYING + 1);
        builder->setLength(&stato, i, lunghezza);
        builder->setCharSet(&stato, i, CharsetUtf8);
    }
    FUscita = builder->getMetadata(&stato);
    builder->release();
    if (stato.Fallito()) {
        FUscita = nullptr;
        Fallimento(stato);
    }
    FRiga.assign(FUscita->getMessageLength(&stato), 0);
    {
        const TDatabase::TChiamata chiamata(FDatabase);
        FDatabase.Connessione()->execute(&stato, FTransazione.Transazione(), static_cast<unsigned>(FSQL.size()),
                                         FSQL.c_str(), DialettoSQL, FIngresso, FDatiIngresso.data(), FUscita,
                                         FRiga.data());
    }
    if (stato.Fallito()) {
        const std::vector<std::intptr_t> codici = stato.Codici();
        // Only truncation at the shorter length leads to another try; at the longest length it is
        // a failure like the others.
        if (ridotta && std::find(codici.begin(), codici.end(), isc_string_truncation) != codici.end())
            return std::nullopt;
        Fallimento(stato);
    }

    std::vector<std::optional<std::string>> riga;
    for (unsigned i = 0; i < colonne; ++i) {
        if (Leggi<std::int16_t>(FRiga.data() + FUscita->getNullOffset(&stato, i)) != 0) {
            riga.emplace_back();
            continue;
        }
        const unsigned char *dato = FRiga.data() + FUscita->getOffset(&stato, i);
        const unsigned char *testo = dato + sizeof(std::uint16_t);
        const std::uint16_t byte = Leggi<std::uint16_t>(dato);
        // Exactly 1024 characters may be a full value or one cut at the limit, and the two look
        // alike, so the row is read again. A value of 1023 characters is taken as it is.
        if (ridotta && CaratteriUtf8(testo, byte) == CaratteriRiga)
            return std::nullopt;
        riga.emplace_back(std::in_place, reinterpret_cast<const char *>(testo), byte);
    }
    return riga;
}
