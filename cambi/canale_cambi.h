#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// A failure of the change channel that says what trying again can do. Any
// other exception of a channel counts as DaRiprovare.
class TErroreCanale : public std::runtime_error
{
public:
    enum class TTipo {
        DaRiprovare, // the server or the network may come back
        Impossibile  // this server cannot tell the desk of changes: trying
                     // again does not help
    };
    // `perche`: what failed, in Italian, without where (the follower adds
    // the channel's description).
    TErroreCanale(TTipo tipo, const std::string &perche) : std::runtime_error(perche), FTipo(tipo) {}

    TTipo Tipo() const { return FTipo; }

private:
    TTipo FTipo;
};

// One stretch of following the server's changes to the user's settings: one
// connection and its registration for the user's event. The follower makes
// a new one for every try (TCreaCanale) and drops it when the channel is
// lost. Destroying it cancels the registration and closes the connection,
// each within its bound.
class TCanaleCambi
{
public:
    enum class TNotifica {
        Evento,          // a change: call Rinnova for the next one
        ConnessionePersa // the server or the network dropped the channel
    };
    using TAvviso = std::function<void(TNotifica)>;

    virtual ~TCanaleCambi() = default;

    // Where the channel goes, for the log ("Database server:alias, utente
    // USER"); known from the first Connetti on.
    virtual std::string Descrizione() const = 0;
    // Opens the connection.
    virtual void Connetti() = 0;
    // Whether the server posts the changes at all, on the open connection:
    // throws TErroreCanale Impossibile when it does not. The follower asks
    // once, on its first connection.
    virtual void Verifica() = 0;
    // Registers for the user's event; `avviso` runs on a thread of the
    // channel and must be short. May throw Impossibile (the server refuses
    // the event channel while the connection works).
    virtual void Registra(TAvviso avviso) = 0;
    // Registers again after an Evento; an event posted meanwhile is notified
    // at once.
    virtual void Rinnova() = 0;
    // Every connection of this stretch is open (the caller's ones too): has
    // a server gone without a word found within a bound.
    virtual void Sorveglia() = 0;
    // Drops the connection at once, with no word to the server, for a
    // follower that ends and must not wait for a server that may not answer.
    virtual void Abbandona() = 0;
};

// Makes the channel for one try; it connects nothing yet.
using TCreaCanale = std::function<std::unique_ptr<TCanaleCambi>()>;
