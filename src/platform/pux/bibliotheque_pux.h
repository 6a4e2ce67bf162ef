// Loading the PUX II maker library at run time (dlopen), with its 13 entry
// points bound by name. The library is optional: without it the program only
// looks for a VYK II.
#pragma once

#include <memory>
#include <string>

#include "core/link/pux/api_pux.h"

// File name of the library and the variable that names another one.
inline constexpr const char* nomBibliothequePux = "libpuxcommx.so";
inline constexpr const char* variableBibliothequePux = "VYK2_PUX_BIBLIOTHEQUE";

struct ChargementPux {
  enum class Etat { chargee, absente, illisible, incomplete };
  Etat etat = Etat::absente;
  std::string chemin;
  // For the user, in French; empty when loaded, or absent without anyone
  // having asked for it.
  std::string message;
};

class TbibliothequePux {
public:
  // Loads the library at chemin and binds every entry point. Never throws:
  // a missing, unreadable or incomplete library gives null and says why in r.
  static std::unique_ptr<TbibliothequePux> charge(const std::string& chemin, ChargementPux& r);
  ~TbibliothequePux();
  TbibliothequePux(const TbibliothequePux&) = delete;
  TbibliothequePux& operator=(const TbibliothequePux&) = delete;

  const TpointsEntreePux& points() const { return points_; }
  // "major.minor.build" from the file's versioned name (libx.so.2.0.1), else
  // "0.0.0".
  const std::string& versionFichier() const { return version_; }
  const std::string& chemin() const { return chemin_; }
  // A call into the library never came back: a thread may still be inside
  // it, so the library stays mapped until the process ends.
  void retiens() { retenue_ = true; }

private:
  TbibliothequePux() = default;
  void* handle_ = nullptr;
  bool retenue_ = false;
  TpointsEntreePux points_;
  std::string version_ = "0.0.0";
  std::string chemin_;
};

// The library to load: the file named by VYK2_PUX_BIBLIOTHEQUE when set
// (and only that one); else libpuxcommx.so in the program's folder; else
// libpuxcommx.so through the system's library search path.
std::unique_ptr<TbibliothequePux> chargeBibliothequePux(const std::string& dossierProgramme,
                                                        ChargementPux& r);
