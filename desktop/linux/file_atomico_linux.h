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
// è pieno", a permission that PermessoMancante finds missing); the file is
// then as it was.
void RiscriviFile(const std::string &percorso, const TModificaFile &modifica);

// Whether this user may rewrite the file as RiscriviFile does: pass through
// every folder on the way (x), write in the last folder that exists (w), for
// the new copy or the folders still missing, and write the file itself when
// it exists (w), since whoever made it read-only meant it to stay. Nothing
// when the user may; otherwise what is missing and where, in Italian,
// naming the folder or the file with its owner and permissions. The checks
// are the system's own (access rights, access lists, read-only file
// systems), for this process's user.
std::optional<std::string> PermessoMancante(const std::string &percorso);

// What RiscriviFile would meet in the file, without writing: the file is
// read and `modifica` run on it. Throws as RiscriviFile would. (Whether the
// user may write there is PermessoMancante's.)
void ProvaRiscrittura(const std::string &percorso, const TModificaFile &modifica);
