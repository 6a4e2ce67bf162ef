/*
 * Loads the PUX II library with dlopen and binds its entry points by name, reporting the outcome
 * in a ChargementPux. charge checks the file, opens it with every symbol resolved at load, binds
 * all the names through lieTous and refuses the library if any is missing; the destructor unloads
 * it unless retiens was called. chargeBibliothequePux decides which file to hand to charge.
 */
#include "platform/pux/bibliotheque_pux.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

// dlerror reports the last failure and clears it; null when none was recorded.
std::string erreurDl() {
  const char* e = dlerror();
  return e ? std::string(e) : std::string("erreur inconnue");
}

std::string versionDe(const std::string& chemin) {
  std::error_code ec;
  const auto reel = std::filesystem::canonical(chemin, ec);
  const std::string nom = ec ? std::filesystem::path(chemin).filename().string()
                             : reel.filename().string();
  // canonical follows links, so libpuxcommx.so pointing at libpuxcommx.so.2.0.1 gives "2.0.1"; a
  // name without three numeric parts gives "0.0.0".
  static const std::regex versionne(R"(\.so\.(\d+)\.(\d+)\.(\d+)$)");
  std::smatch m;
  if (std::regex_search(nom, m, versionne)) return m[1].str() + "." + m[2].str() + "." + m[3].str();
  return "0.0.0";
}

template <class F>
bool lie(void* handle, const char* nom, F& f) {
  // Clears any earlier error first; a symbol whose value is null counts as missing too.
  dlerror();
  void* p = dlsym(handle, nom);
  if (p == nullptr) return false;
  f = reinterpret_cast<F>(p);
  return true;
}

// Binds each pointer to the entry point of the same rank in
// nomsPointsEntreePux; the first one missing, or null when all are there.
template <class... F>
const char* lieTous(void* handle, F&... f) {
  // Each pointer needs a name: the counts must match at compile time.
  static_assert(sizeof...(F) == nomsPointsEntreePux.size());
  // Every entry point is tried in order; manquant changes only on the first failure, so later
  // failures leave the first missing name in place.
  const char* manquant = nullptr;
  std::size_t i = 0;
  ((manquant = (lie(handle, nomsPointsEntreePux[i], f) || manquant) ? manquant
                                                                     : nomsPointsEntreePux[i],
    ++i),
   ...);
  return manquant;
}

}  // namespace

std::unique_ptr<TbibliothequePux> TbibliothequePux::charge(const std::string& chemin,
                                                           ChargementPux& r) {
  // Reset so that nothing from an earlier call survives in r.
  r = {};
  r.chemin = chemin;
  // A bare name is looked up by dlopen through the library search path, so its existence cannot be
  // checked beforehand.
  const bool nomSeul = chemin.find('/') == std::string::npos;
  if (!nomSeul && !std::filesystem::exists(chemin)) {
    r.etat = ChargementPux::Etat::absente;
    r.message = "Bibliothèque de la PUX II introuvable : " + chemin;
    return nullptr;
  }
  dlerror();
  // RTLD_NOW makes unresolved symbols fail here rather than at the first call; RTLD_LOCAL keeps
  // the library's symbols from later loads.
  void* h = dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const std::string e = erreurDl();
    // A bare name that the system does not know is simply not installed.
    if (nomSeul && e.find("No such file") != std::string::npos) {
      r.etat = ChargementPux::Etat::absente;
      return nullptr;
    }
    r.etat = ChargementPux::Etat::illisible;
    r.message = "Bibliothèque de la PUX II illisible : " + chemin + " (" + e + ")";
    return nullptr;
  }
  // The constructor is private, so the object is made with new here rather than make_unique.
  std::unique_ptr<TbibliothequePux> b(new TbibliothequePux);
  b->handle_ = h;
  b->chemin_ = chemin;
  TpointsEntreePux& p = b->points_;
  const char* manquant =
      lieTous(h, p.SetPortOpen, p.SetPortClose, p.GetVersion, p.LanceTHREAD, p.StopTHREAD,
              p.IsRunTHREAD, p.EmptyBuffer, p.SendH8, p.GetH8, p.GetLenH8, p.LanceGenerateur,
              p.StopGenerateur, p.ChangeVitesse);
  // Returning drops b, whose destructor closes the handle since retenue_ is still false.
  if (manquant != nullptr) {
    // Refused whole: no entry point of an incomplete library is ever called.
    r.etat = ChargementPux::Etat::incomplete;
    r.message = std::string("Bibliothèque de la PUX II incomplète : le point d'entrée « ") +
                manquant + " » manque dans " + chemin;
    return nullptr;
  }
  Dl_info info{};
  // dladdr gives the file actually loaded, such as the full path found for a bare name, from which
  // the version is read.
  if (dladdr(reinterpret_cast<void*>(p.SetPortOpen), &info) != 0 && info.dli_fname != nullptr)
    b->chemin_ = info.dli_fname;
  b->version_ = versionDe(b->chemin_);
  r.etat = ChargementPux::Etat::chargee;
  r.chemin = b->chemin_;
  return b;
}

TbibliothequePux::~TbibliothequePux() {
  // A retained library is never unmapped.
  if (handle_ != nullptr && !retenue_) dlclose(handle_);
}

std::unique_ptr<TbibliothequePux> chargeBibliothequePux(const std::string& dossierProgramme,
                                                        ChargementPux& r) {
  // When the variable is set and not empty, only that file is tried, even if it fails.
  if (const char* v = std::getenv(variableBibliothequePux); v != nullptr && *v != '\0')
    return TbibliothequePux::charge(v, r);
  if (!dossierProgramme.empty()) {
    const auto voisin = std::filesystem::path(dossierProgramme) / nomBibliothequePux;
    // The program's folder is used only when the file is there; otherwise the system search path
    // decides.
    if (std::filesystem::exists(voisin)) return TbibliothequePux::charge(voisin.string(), r);
  }
  return TbibliothequePux::charge(nomBibliothequePux, r);
}
