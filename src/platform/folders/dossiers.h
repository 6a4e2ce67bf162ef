#pragma once
// The user's special folders, XDG style.
#include <string>

// `xdg-user-dir DOCUMENTS` when it names a folder other than the home
// folder (its answer when nothing is configured), else ~/Documents.
std::string cheminDocuments();

// $XDG_CONFIG_HOME, default ~/.config.
std::string cheminDonneesApplication();

// `base` + "/Tavelmor/", created when missing (failures ignored: the folder
// is then simply absent). Always ends with '/'.
std::string dossierTavelmor(const std::string& base);

// The folder of the program's own data (help pages, default lists): the
// first of $VYK2_DATA_DIR, PROGRAM_DIR/../share/vyk2 (an installed tree
// moved as a whole), the installation's data folder, and, in a build made
// to run from its build folder, the source tree's data/ folder, that holds
// `temoin`. Empty when none does.
std::string dossierDonneesProgramme(const std::string& cheminProgramme, const std::string& temoin);

// An installed program: PROGRAM_DIR/../share/vyk2 exists (a package, or
// `cmake --install`), so the program's folder belongs to the system.
bool programmeInstalle(const std::string& cheminProgramme);

// The sensor file: the user's own ($XDG_CONFIG_HOME/VYK2/vyk2.CPT, where
// saving goes) and the machine's (VYK2/vyk2.CPT in the first folder of
// $XDG_CONFIG_DIRS, default /etc/xdg), which a teacher fills by copying a
// list there.
std::string fichierCapteursUtilisateur();
std::string fichierCapteursMachine();

// The machine's program configuration, VYK2/vyk2.VY2 in the same folder as
// the machine's sensor file: where an administrator puts the school's
// start-up configuration.
std::string fichierConfigMachine();
