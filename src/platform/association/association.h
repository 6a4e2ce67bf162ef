#pragma once
// ".vy2" configuration files opened by the program, freedesktop style: a
// shared-mime-info type (application/x-vyk2, "*.vy2" in any case) and a
// desktop entry starting the running program's file with the file, both
// written into the user's data folder ($XDG_DATA_HOME, default
// ~/.local/share); the MIME and desktop databases are refreshed when their
// tools exist. Failures are silent.
#include <string>

namespace association {

inline constexpr char typeMime[] = "application/x-vyk2";
inline constexpr char commentaire[] = "Fichier config. VYK2";

// The shared-mime-info package and the desktop entry for this program file.
std::string paquetMime();
std::string entreeBureau(const std::string& cheminProgramme);

// True when a system data folder ($XDG_DATA_DIRS, default
// /usr/local/share:/usr/share) holds the MIME package and an entry
// vyk2.desktop that starts this very program: an installed program.
bool associationInstallee(const std::string& cheminProgramme);

// Writes both into `donnees` (the user's data folder when empty) when they
// differ from what is there, then refreshes the databases. Returns true
// when the files hold the association afterwards. An installed program's
// association serves as it is: nothing is written then (a copy in the
// user's folder would hide its icon and outlive the package).
bool enregistreAssociation(const std::string& cheminProgramme, std::string donnees = {});

}  // namespace association
