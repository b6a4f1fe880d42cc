#include "settings/transazione.h"

#include "settings/database.h"
#include "settings/errore_database.h"

TTransazione::TTransazione(TDatabase &database) : FDatabase(database) {}

TTransazione::~TTransazione()
{
    if (FAttiva)
        FDatabase.Connessione().rollback();
}

void TTransazione::Avvia()
{
    if (!FDatabase.Connessione().transaction())
        throw TErroreDatabase(FDatabase.Connessione().lastError());
    FAttiva = true;
}

void TTransazione::Conferma()
{
    if (!FDatabase.Connessione().commit())
        throw TErroreDatabase(FDatabase.Connessione().lastError());
    FAttiva = false;
}
