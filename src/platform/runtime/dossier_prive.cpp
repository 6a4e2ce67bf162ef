#include "platform/runtime/dossier_prive.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v ? std::string(v) : std::string();
}

std::string maison() {
  std::string m = variable("HOME");
  if (!m.empty() && m[0] == '/') return m;
  passwd pw{};
  passwd* trouve = nullptr;
  char tampon[4096];
  if (::getpwuid_r(::getuid(), &pw, tampon, sizeof tampon, &trouve) == 0 && trouve && trouve->pw_dir)
    return trouve->pw_dir;
  return {};
}

std::string nomMachine() {
  char nom[256] = {};
  if (::gethostname(nom, sizeof nom - 1) != 0 || nom[0] == '\0') return "localhost";
  std::string n = nom;
  for (char& c : n)
    if (c == '/' || c == '\0') c = '_';
  if (n == "." || n == "..") n = "localhost";
  return n;
}

// Common checks: a real folder of the user's own. `interdits` are the mode
// bits that others must not have.
std::string refus(const std::string& chemin, bool suivreLien, mode_t interdits) {
  struct stat st {};
  if ((suivreLien ? ::stat(chemin.c_str(), &st) : ::lstat(chemin.c_str(), &st)) != 0)
    return chemin + " : " + std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return chemin + " est un lien, pas un dossier";
  if (!S_ISDIR(st.st_mode)) return chemin + " n'est pas un dossier";
  if (st.st_uid != ::getuid()) return chemin + " appartient à un autre utilisateur";
  if ((st.st_mode & interdits & 0022) != 0) return chemin + " est modifiable par d'autres utilisateurs";
  if ((st.st_mode & interdits) != 0) return chemin + " est lisible par d'autres utilisateurs";
  return {};
}

std::string sansBarreFinale(std::string d) {
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

// Creates what is missing of `chemin`, every new folder private; "" or the
// French reason of the failure.
std::string creeDossier(const std::string& chemin) {
  if (chemin.empty() || chemin[0] != '/') return "chemin non absolu : " + chemin;
  // Missing parents first, each private to the user.
  for (std::size_t i = chemin.find('/', 1); i != std::string::npos; i = chemin.find('/', i + 1)) {
    const std::string parent = chemin.substr(0, i);
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return parent + " : " + std::strerror(errno);
  }
  if (::mkdir(chemin.c_str(), 0700) != 0 && errno != EEXIST) return chemin + " : " + std::strerror(errno);
  return {};
}

}  // namespace

std::string refusDossierPrive(const std::string& chemin) { return refus(chemin, false, 0077); }

std::string refusDossierDeConfiance(const std::string& chemin) { return refus(chemin, true, 0022); }

DossierPrive prepareDossierPrive(const std::string& cheminDemande) {
  DossierPrive r;
  const std::string chemin = sansBarreFinale(cheminDemande);
  r.erreur = creeDossier(chemin);
  if (!r.erreur.empty()) return r;
  struct stat st {};
  // A folder of our own with a looser mode (made by an older version, or by
  // hand) is made private again; anything else is not touched.
  if (::lstat(chemin.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
      (st.st_mode & 0077) != 0)
    ::chmod(chemin.c_str(), 0700);
  r.erreur = refusDossierPrive(chemin);
  if (r.erreur.empty()) r.chemin = chemin;
  return r;
}

DossierPrive prepareDossierDeConfiance(const std::string& cheminDemande) {
  DossierPrive r;
  std::string chemin = sansBarreFinale(cheminDemande);
  // A folder named on a command line may be relative to the current one.
  if (!chemin.empty() && chemin[0] != '/') {
    char ici[4096];
    if (::getcwd(ici, sizeof ici)) chemin = sansBarreFinale(std::string(ici) + "/" + chemin);
  }
  r.erreur = creeDossier(chemin);
  if (r.erreur.empty()) r.erreur = refusDossierDeConfiance(chemin);
  if (r.erreur.empty()) r.chemin = chemin;
  return r;
}

std::string cheminDossierExecution() {
  const std::string runtime = sansBarreFinale(variable("XDG_RUNTIME_DIR"));
  if (!runtime.empty() && runtime[0] == '/' && refus(runtime, true, 0077).empty())
    return runtime + "/vyk2";
  std::string etat = sansBarreFinale(variable("XDG_STATE_HOME"));
  if (etat.empty() || etat[0] != '/') {
    const std::string m = maison();
    if (m.empty()) return {};
    etat = sansBarreFinale(m) + "/.local/state";
  }
  return etat + "/vyk2/" + nomMachine();
}

DossierPrive dossierExecution() {
  const std::string chemin = cheminDossierExecution();
  if (chemin.empty()) return {{}, "dossier personnel introuvable"};
  return prepareDossierPrive(chemin);
}

std::string dossierPortsParDefaut() {
  const std::string explicite = variable("VYK2_PORTS_DIR");
  if (!explicite.empty()) return explicite;
  const std::string base = cheminDossierExecution();
  return base.empty() ? std::string() : base + "/ports";
}
