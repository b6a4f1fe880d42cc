#pragma once

#include "colours/colore.h"

#include <chrono>
#include <optional>
#include <string>

// Plasma's desktops, through its shell (plasmashell) on the session bus: the
// shell runs scripts that read and change each desktop's wallpaper, and
// keeps what they set in its own settings for later logons. Its settings
// file cannot be written while it runs (it ignores the change and later
// overwrites it), so only a running shell is asked. Kept apart from the rest
// because GLib's headers clash with Qt's.

// How long reading, and assigning in Plasma's own session, wait for the
// shell to come on the bus, for a logon that may run before the shell is
// up: until `fine`, `durata` being the wait the failure names. No wait by
// default.
struct TAttesaShell {
    std::chrono::steady_clock::time_point fine{};
    std::chrono::milliseconds durata{0};
};

// What Plasma's desktops show.
struct TSfondoPlasmaLetto {
    // The colour every desktop (each screen, each activity) shows with the
    // colour wallpaper. Nothing when no shell answers, when a desktop shows
    // another wallpaper or when the desktops differ.
    std::optional<TColor> Colore;
    // The first desktop that shows another wallpaper: the plugin and, for a
    // picture, its file ("org.kde.image 'file:///...'"). Empty when none does.
    std::string AltroSfondo;
};
// With `mantieniImmagini` the colour that the picture plugin keeps around
// its picture counts as that desktop's colour.
TSfondoPlasmaLetto LeggiSfondoPlasma(bool mantieniImmagini, const TAttesaShell &attesa);

// The colour wallpaper in that colour on every desktop; with
// `mantieniImmagini` a desktop that shows a picture keeps it and gets the
// colour behind it. The shell redraws at once (a fade of a few tenths of a
// second). Without a shell: when the session is Plasma's it throws
// std::runtime_error once the wait above is over, else nothing is done. A
// script the shell refuses throws.
void ScriviColorePlasma(TColor rgb, bool sessionePlasma, bool mantieniImmagini, const TAttesaShell &attesa);

// What ScriviColorePlasma would meet, without writing: in Plasma's session a
// shell that does not answer within the wait throws as it would.
void ProvaScritturaPlasma(bool sessionePlasma, const TAttesaShell &attesa);
