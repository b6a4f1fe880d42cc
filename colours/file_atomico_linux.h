#pragma once

#include <functional>
#include <optional>
#include <string>

// What a file holds now, and what it should hold: nothing to leave it as it
// is. The contents given are those of the file at this moment (empty when
// there is none).
using TModificaFile = std::function<std::optional<std::string>(const std::string &contenuto)>;

// Rewrites a settings file from what it holds at this moment. The new
// contents go to a file of their own in the same folder, written and
// flushed to the disk, which then takes the old one's place in one rename:
// a full disk, a crash or a kill at any moment leaves the old file or the
// new one, whole. The file being written is locked while this process
// lives, so a later call removes the copies that a killed process left
// behind (and only those). If another program replaces the file meanwhile,
// it is read again and `modifica` runs again on what it holds then.
// Throws std::runtime_error, in Italian, naming the file and why ("il disco
// è pieno"); the file is then as it was.
void RiscriviFile(const std::string &percorso, const TModificaFile &modifica);

// What RiscriviFile would meet, without writing: the file is read and
// `modifica` run on it, then, when it asks for new contents, the folder (or
// the nearest one that exists, where the folder is still to be made) must let
// this user make files in it. Throws as RiscriviFile would.
void ProvaRiscrittura(const std::string &percorso, const TModificaFile &modifica);

