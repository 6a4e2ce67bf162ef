// Folders that belong to the user alone. On a computer shared by several
// accounts (a school's), anything kept under a predictable name in a shared
// folder (/tmp) can be planted beforehand by another account: the
// single-instance lock and socket, and the folder of the COMn links, live here
// instead. Plain POSIX, shared by vyk2 and vyk2-sim.
#pragma once

#include <string>

struct DossierPrive {
  std::string chemin;  // empty when no private folder could be had
  std::string erreur;  // French reason, when chemin is empty
  bool ok() const { return !chemin.empty(); }
};

// "" when `chemin` is a folder (not a link to one) owned by the user that
// group and others can neither read nor write (mode 0700); else a French
// reason.
std::string refusDossierPrive(const std::string& chemin);

// "" when `chemin` is a folder owned by the user that nobody else may write
// (its content can then only be what the user put there); else a French reason.
std::string refusDossierDeConfiance(const std::string& chemin);

// Creates `chemin` and its missing parents with mode 0700, brings a folder of
// the user's own back to 0700, and checks it. A folder owned by someone else,
// or a link in its place, is refused.
DossierPrive prepareDossierPrive(const std::string& chemin);

// Creates `chemin` and its missing parents with mode 0700 when missing; an
// existing folder is kept as it is if refusDossierDeConfiance accepts it.
DossierPrive prepareDossierDeConfiance(const std::string& chemin);

// Where vyk2 keeps its run-time files (nothing is created here):
// $XDG_RUNTIME_DIR/vyk2 when $XDG_RUNTIME_DIR is an absolute path to a folder
// of the user's own with mode 0700; otherwise
// ${XDG_STATE_HOME:-$HOME/.local/state}/vyk2/<host name>, the host name
// because a home folder on the network is shared by several computers. The
// home folder comes from the user database when HOME is unset.
std::string cheminDossierExecution();

// cheminDossierExecution(), created and checked.
DossierPrive dossierExecution();

// Folder of the COMn links that vyk2 reads and vyk2-sim publishes:
// $VYK2_PORTS_DIR if set and not empty, else cheminDossierExecution() +
// "/ports". Nothing is created; empty when there is no home folder.
std::string dossierPortsParDefaut();
