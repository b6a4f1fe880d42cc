#pragma once

#include "desktop/desktop.h"
#include "logon/avvio_logon.h"
#include "parameters/parametri.h"
#include "sessione/sorvegliante.h"
#include "settings/archivio_tabx.h"

#include <memory>
#include <string>

// What the person reads of a logon, and where: the sync and the follower
// write notices and failures to standard error and the system's log; the
// check answers line by line on standard output and writes no log. The
// logon's steps (logon/logon.cpp) are the same for all; each step tells its
// reader here.
class TResoconto
{
public:
    virtual ~TResoconto() = default;

    // Where a time limit's failure goes.
    virtual TSorvegliante::TRapporto RapportoScadenza() const = 0;
    // The parameters read, before anything else can fail.
    virtual void ParametriLetti(const TParametri &parametri) = 0;
    // The logon failed; `messaggio` says what, where and why.
    virtual void Fallimento(const std::string &messaggio) = 0;
    // The store and the desktop the start-up runs on: the real ones, or the
    // check's watched store and dry desktop.
    virtual TArchivioImpostazioni &Archivio(TArchivioTABX &reale) = 0;
    virtual TDesktop &Desktop(TDesktop &reale) = 0;
    // What the start-up did, or its failure when `risultato` is empty.
    virtual void Esito(const std::optional<TRisultatoLogon> &risultato, const TParametri &parametri,
                       const std::string &fallimento) = 0;
    // A notice of the follower while it follows.
    virtual void Avviso(const std::string &riga) = 0;
    // The exit code of a logon that ran to its end.
    virtual int CodiceUscita() const = 0;
};

// The sync's and the follower's: the logs.
std::unique_ptr<TResoconto> ResocontoNeiRegistri();
