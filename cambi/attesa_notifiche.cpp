/*
 * Keeps one flag per kind of notice under a mutex, so repeated notices merge until a wait takes
 * them or Dimentica clears them.
 */
#include "cambi/attesa_notifiche.h"

void TAttesaNotifiche::Notifica(TMotivo motivo)
{
    {
        const std::lock_guard blocco(FMutex);
        switch (motivo) {
        case TMotivo::Evento: FEvento = true; break;
        case TMotivo::ConnessionePersa: FPersa = true; break;
        case TMotivo::FineSessione: FFine = true; break;
        case TMotivo::Nessuno: return;
        }
    }
    FCondizione.notify_all();
}

// The caller holds FMutex. FFine is not cleared here.
TAttesaNotifiche::TMotivo TAttesaNotifiche::Prendi()
{
    if (FFine)
        return TMotivo::FineSessione;
    if (FPersa) {
        FPersa = false;
        // An event pending with the loss is dropped too, so two notices give one wake-up.
        FEvento = false;
        return TMotivo::ConnessionePersa;
    }
    if (FEvento) {
        FEvento = false;
        return TMotivo::Evento;
    }
    return TMotivo::Nessuno;
}

TAttesaNotifiche::TMotivo TAttesaNotifiche::Attendi()
{
    std::unique_lock blocco(FMutex);
    FCondizione.wait(blocco, [this] { return FFine || FPersa || FEvento; });
    return Prendi();
}

TAttesaNotifiche::TMotivo TAttesaNotifiche::AttendiFineSessione(std::chrono::milliseconds limite)
{
    std::unique_lock blocco(FMutex);
    // An event or a lost channel does not end this wait; its flag stays set for the next Attendi.
    return FCondizione.wait_for(blocco, limite, [this] { return FFine; }) ? TMotivo::FineSessione : TMotivo::Nessuno;
}

void TAttesaNotifiche::Dimentica()
{
    const std::lock_guard blocco(FMutex);
    FEvento = false;
    FPersa = false;
}
