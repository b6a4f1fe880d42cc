#pragma once

#include "colours/colore.h"
#include "desktop/linux/sfondo_backend_linux.h"

#include <optional>
#include <string>

// The desktops that keep their background in a GSettings schema with the
// keys primary-color ("#rrggbb") and, where they have it, color-shading-type.
// Kept apart from the rest because GLib's headers clash with Qt's.

// GNOME, Unity and GNOME Flashback draw the desktop from this schema.
inline constexpr const char *SchemaSfondoGnome = "org.gnome.desktop.background";
// Cinnamon keeps its own copy of the GNOME background schema.
inline constexpr const char *SchemaSfondoCinnamon = "org.cinnamon.desktop.background";
// MATE's file manager draws the desktop from this schema. Its default
// shading is a vertical gradient, so the solid shading matters here.
inline constexpr const char *SchemaSfondoMate = "org.mate.background";

// What the schema says the desktop draws. The colour: the solid one the user
// has set; nothing when the schema is not installed, when primary-color is
// still at its default (the user never set one: what shows is the desktop's
// own choice, usually a picture), or when the shading is not solid; a set
// text that is not a colour reads as black. The picture: the one named in
// the key in use (picture-uri, or picture-uri-dark while GNOME's colour
// scheme is 'prefer-dark'; MATE's picture-filename) unless picture-options
// is 'none' or the name is empty. MATE told not to draw the background
// (draw-background false) draws neither.
TSfondoLetto LeggiSfondoGSettings(const char *schema);

// Writes primary-color and a solid shading in every schema above that is
// installed, as one change of the settings backend, and waits once for the
// backend to commit it. In the same change MATE's draw-background is set
// again where it is false and, unless `mantieniImmagini`, the picture is
// turned off where one is drawn: picture-options 'none' (the picture stays
// named), or for MATE, which has no such option, an empty picture-filename.
// Every key is checked before any is written, so a refusal leaves every
// desktop as it was. A keyfile, or its folder, that
// the user may not write throws naming it and the missing permission; a
// key the backend will not take (a lock of dconf or of the keyfile's
// defaults), or a write it drops (dconf with no session bus), throws naming
// the schema and the key.
void ScriviColoreGSettings(TColor rgb, bool mantieniImmagini);

// What ScriviColoreGSettings would meet, without writing: the keys'
// writability and, with the keyfile backend, the file (it can be read and is
// valid) and its folder (this user may write there). Throws as the write
// would.
void ProvaScritturaGSettings(TColor rgb, bool mantieniImmagini);

// With the keyfile backend, why its file cannot be taken as it is (it cannot
// be read, or is not a valid keyfile): GSettings then reads no value from it.
// Nothing when it can, or with another backend.
std::optional<std::string> ProblemaKeyfile();

