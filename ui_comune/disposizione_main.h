#pragma once

#include <array>
#include <cstddef>

// The main window's layout: the one description from which both windows
// build their controls and against which their tests check them. Positions
// and sizes are pixels of the client area at 96 dots per inch (a window
// scales them with the system's setting).

inline constexpr const char *TitoloFinestra = "Velaturo";
inline constexpr int LarghezzaClient = 480;
inline constexpr int AltezzaClient = 246;

// The window's controls, in the keyboard (Tab) order of those that take the
// focus, which is also the order in which they are made.
enum TControllo : int {
    lblColoreFondoWindows,
    edtColoreFondoWindows,
    shpColoreFondoWindows,
    lblColoreFondoCorvida,
    edtColoreFondoCorvida,
    shpColoreFondoCorvida,
    btnAssegnaNuovoColoreCorvida,
    btnAssegnaFondoCorvidaAWindows,
    chkAssegnaAutomaticamente,
    btnChiudi,
};
inline constexpr int NumeroControlli = btnChiudi + 1;

enum class TTipoControllo {
    Etichetta,       // a label; it grows to its caption when the font is wider than Segoe UI, never shrinks
    Casella,         // a one-line edit box
    Riquadro,        // a swatch: filled with a colour, outlined in the window-frame colour
    Pulsante,        // a push button
    CasellaDiSpunta, // a check box, unchecked when made
};

struct TDescrizioneControllo
{
    TControllo id;
    const char *nome; // the control's name, as the code and the toolkit know it
    TTipoControllo tipo;
    int x, y, larghezza, altezza;
    const char *testo;     // the caption (UTF-8); empty for none
    int lunghezzaMassima;  // edit boxes: the most characters it takes; else 0
    bool solaLettura;      // edit boxes
    // The caption where the desktop is not Windows's (the Qt window, on
    // Linux): it names the desktop; null where it is the same as `testo`.
    const char *testoDesktop = nullptr;
};

// The caption of a window on a desktop other than Windows's.
constexpr const char *DidascaliaDesktop(const TDescrizioneControllo &controllo)
{
    return controllo.testoDesktop != nullptr ? controllo.testoDesktop : controllo.testo;
}

// Room for "#" and six hex digits.
inline constexpr int LunghezzaColore = 7;

// What the desktop box shows when no desktop colour can be read in the
// session (TVistaMain::MostraColoreDesktopIgnoto): its swatch shows no
// colour, and the box's tooltip says why.
inline constexpr const char *TestoColoreIgnoto = "?";

// The window cannot be resized, so btnChiudi, anchored to the right and
// bottom edges in the design, simply keeps its place.
inline constexpr std::array<TDescrizioneControllo, NumeroControlli> ControlliMain = {{
    {lblColoreFondoWindows, "lblColoreFondoWindows", TTipoControllo::Etichetta, 16, 20, 125, 15,
     "Colore fondo Windows:", 0, false, "Colore fondo desktop:"},
    {edtColoreFondoWindows, "edtColoreFondoWindows", TTipoControllo::Casella, 170, 16, 90, 23, "",
     LunghezzaColore, true},
    {shpColoreFondoWindows, "shpColoreFondoWindows", TTipoControllo::Riquadro, 270, 17, 30, 21, "", 0, false},
    {lblColoreFondoCorvida, "lblColoreFondoCorvida", TTipoControllo::Etichetta, 16, 64, 117, 15,
     "Colore fondo Corvida:", 0, false},
    {edtColoreFondoCorvida, "edtColoreFondoCorvida", TTipoControllo::Casella, 170, 60, 90, 23, "",
     LunghezzaColore, false},
    {shpColoreFondoCorvida, "shpColoreFondoCorvida", TTipoControllo::Riquadro, 270, 61, 30, 21, "", 0, false},
    {btnAssegnaNuovoColoreCorvida, "btnAssegnaNuovoColoreCorvida", TTipoControllo::Pulsante, 312, 59, 152, 25,
     "Assegna nuovo colore", 0, false},
    {btnAssegnaFondoCorvidaAWindows, "btnAssegnaFondoCorvidaAWindows", TTipoControllo::Pulsante, 16, 104, 320,
     27, "Assegna fondo Corvida a fondo Windows", 0, false, "Assegna fondo Corvida a fondo desktop"},
    {chkAssegnaAutomaticamente, "chkAssegnaAutomaticamente", TTipoControllo::CasellaDiSpunta, 16, 148, 448, 17,
     "Assegna automaticamente fondo Corvida a fondo Windows", 0, false,
     "Assegna automaticamente fondo Corvida a fondo desktop"},
    {btnChiudi, "btnChiudi", TTipoControllo::Pulsante, 360, 204, 104, 27, "Chiudi", 0, false},
}};

// Whether the control takes the focus (and a place in the Tab order).
constexpr bool PrendeIlFuoco(const TDescrizioneControllo &controllo)
{
    return controllo.tipo != TTipoControllo::Etichetta && controllo.tipo != TTipoControllo::Riquadro;
}

// Each entry sits at its identifier's place.
static_assert([] {
    for (int i = 0; i < NumeroControlli; ++i)
        if (ControlliMain[static_cast<std::size_t>(i)].id != i)
            return false;
    return true;
}());
