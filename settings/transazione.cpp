/*
 * Starts, commits and rolls back one Firebird transaction. FTransazione is the state: Avvia sets
 * it after the start, Conferma clears it after the commit, and the destructor rolls back if it is
 * still set. Each of these calls to the server runs in a block of its own with a TChiamata, which
 * ends before the status is examined.
 */
#include "settings/transazione.h"

#include "settings/client_firebird.h"
#include "settings/database.h"
#include "settings/errore_database.h"

#include <vector>

namespace {

std::vector<unsigned char> ParametriTransazione(TAccesso accesso)
{
    TStato stato;
    Firebird::IXpbBuilder *tpb =
        ClientFirebird()->getUtilInterface()->getXpbBuilder(&stato, Firebird::IXpbBuilder::TPB, nullptr, 0);
    if (accesso == TAccesso::Lettura) {
        tpb->insertTag(&stato, isc_tpb_read);
        tpb->insertTag(&stato, isc_tpb_read_committed);
        tpb->insertTag(&stato, isc_tpb_rec_version);
    } else {
        tpb->insertTag(&stato, isc_tpb_write);
        tpb->insertTag(&stato, isc_tpb_concurrency);
    }
    tpb->insertTag(&stato, isc_tpb_wait);
    tpb->insertInt(&stato, isc_tpb_lock_timeout, TTransazione::AttesaBlocco);
    const unsigned char *inizio = tpb->getBuffer(&stato);
    // Copied because the buffer is the builder's and goes with dispose.
    std::vector<unsigned char> parametri(inizio, inizio + tpb->getBufferLength(&stato));
    tpb->dispose();
    return parametri;
}

} // namespace

TTransazione::TTransazione(TDatabase &database) : FDatabase(database) {}

TTransazione::~TTransazione()
{
    if (!Attiva())
        return;
    TStato stato;
    {
        const TDatabase::TChiamata chiamata(FDatabase);
        FTransazione->rollback(&stato);
    }
    // A rollback that succeeds releases the interface itself; after a failed one the reference is
    // still held here.
    if (stato.Fallito())
        FTransazione->release();
}

void TTransazione::Avvia(TAccesso accesso)
{
    if (!FDatabase.Connesso())
        throw TErroreDatabase(FDatabase.Descrizione(), "connessione non aperta");
    // Both blocks are built by the first call that gets here and kept for the process; a second
    // thread arriving meanwhile waits for them.
    static const std::vector<unsigned char> lettura = ParametriTransazione(TAccesso::Lettura);
    static const std::vector<unsigned char> scrittura = ParametriTransazione(TAccesso::Scrittura);
    const std::vector<unsigned char> &tpb = accesso == TAccesso::Lettura ? lettura : scrittura;
    TStato stato;
    Firebird::ITransaction *transazione;
    {
        const TDatabase::TChiamata chiamata(FDatabase);
        transazione = FDatabase.Connessione()->startTransaction(&stato, static_cast<unsigned>(tpb.size()),
                                                                tpb.data());
    }
    // The assignment below is meant for a started transaction, so it counts on Fallimento not
    // returning.
    if (stato.Fallito())
        FDatabase.Fallimento(stato);
    FTransazione = transazione;
}

void TTransazione::Conferma()
{
    TStato stato;
    {
        const TDatabase::TChiamata chiamata(FDatabase);
        FTransazione->commit(&stato);
    }
    if (stato.Fallito())
        FDatabase.Fallimento(stato); // still active: rolled back by the destructor
    FTransazione = nullptr;
}
