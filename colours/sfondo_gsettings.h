#pragma once

#include "colours/colore.h"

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

// The solid colour the user has set in the schema. Nothing when the schema
// is not installed, when primary-color is still at its default (the user
// never set one: what shows is the desktop's own choice, usually a picture),
// or when the shading is not solid. A set text that is not a colour reads as
// black.
std::optional<TColor> LeggiColoreGSettings(const char *schema);

// Writes primary-color and a solid shading in every schema above that is
// installed, as one change of the settings backend, and waits once for the
// backend to commit it. Every key is checked before any is written, so a
// refusal leaves every desktop as it was. A keyfile, or its folder, that
// the user may not write throws naming it and the missing permission; a
// key the backend will not take (a lock of dconf or of the keyfile's
// defaults), or a write it drops (dconf with no session bus), throws naming
// the schema and the key.
void ScriviColoreGSettings(TColor rgb);

// What ScriviColoreGSettings would meet, without writing: the keys'
// writability and, with the keyfile backend, the file (it can be read and is
// valid) and its folder (this user may write there). Throws as the write
// would.
void ProvaScritturaGSettings(TColor rgb);

// With the keyfile backend, why its file cannot be taken as it is (it cannot
// be read, or is not a valid keyfile): GSettings then reads no value from it.
// Nothing when it can, or with another backend.
std::optional<std::string> ProblemaKeyfile();

