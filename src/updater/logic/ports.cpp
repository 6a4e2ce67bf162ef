/*
 * Maps a COM number to a serial device path and names the program holding a device's lock, the
 * updater's side of the convention it shares with the acquisition program. dossierPorts chooses
 * the folder of COMn links from environment variables and the user database, and
 * dossierDeConfiance decides whether that folder's links may be followed. peripheriquesSerie lists
 * the devices present, and cheminPort picks a trusted link first, then the n-th listed device.
 * programmeTenantVerrou matches the device's device and inode numbers against the kernel lock
 * table to find the holder's process name.
 */
#include "updater/logic/ports.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

namespace majvyk2 {

namespace {

// An unset variable and an empty one both give the empty string, so callers test only empty().
std::string variable(const char* nom) {
  const char* v = std::getenv(nom);
  return v ? std::string(v) : std::string();
}

// Number after the prefix, or -1 when the rest is not all digits.
long suffixeNumerique(const std::string& nom, const std::string& prefixe) {
  // The rest must hold at least one digit: "ttyS" alone gives -1, "ttyS12" with prefix "ttyS"
  // gives 12.
  if (nom.size() <= prefixe.size() || nom.compare(0, prefixe.size(), prefixe) != 0) return -1;
  long n = 0;
  for (std::size_t i = prefixe.size(); i < nom.size(); ++i) {
    // Refusing once n passes 100000 stops the product below from overflowing on a long run of
    // digits.
    if (nom[i] < '0' || nom[i] > '9' || n > 100000) return -1;
    n = n * 10 + (nom[i] - '0');
  }
  return n;
}

// A ttyS node exists for every possible legacy port; only those the kernel
// found a UART behind report a type other than 0.
bool uartPresent(const std::string& racineSys, const std::string& nom) {
  // An unreadable file or text that is not a number also counts as no UART.
  std::ifstream f(racineSys + "/" + nom + "/type");
  int type = 0;
  return f && (f >> type) && type != 0;
}

}  // namespace

std::string dossierPorts() {
  std::string d = variable("VYK2_PORTS_DIR");
  if (!d.empty()) return d;
  d = variable("XDG_RUNTIME_DIR");
  struct stat st {};
  // The runtime folder is used only when it is absolute, a directory, owned by this user and
  // closed to group and others.
  if (!d.empty() && d[0] == '/' && ::stat(d.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == ::getuid() && (st.st_mode & 0077) == 0)
    return d + "/vyk2/ports";
  std::string etat = variable("XDG_STATE_HOME");
  if (etat.empty() || etat[0] != '/') {
    std::string maison = variable("HOME");
    if (maison.empty() || maison[0] != '/') {
      passwd pw{};
      passwd* trouve = nullptr;
      char tampon[4096];
      // Without a usable HOME, the home folder comes from the user database; if that lookup fails
      // the result is empty.
      if (::getpwuid_r(::getuid(), &pw, tampon, sizeof tampon, &trouve) != 0 || !trouve || !trouve->pw_dir)
        return {};
      maison = trouve->pw_dir;
    }
    etat = maison + "/.local/state";
  }
  char hote[256] = {};
  // Passing one byte less than the zeroed buffer keeps it terminated even when the name is
  // truncated.
  if (::gethostname(hote, sizeof hote - 1) != 0 || hote[0] == '\0') std::strcpy(hote, "localhost");
  for (char* c = hote; *c; ++c)
    if (*c == '/') *c = '_';
  return etat + "/vyk2/" + hote + "/ports";
}

bool dossierDeConfiance(const std::string& dossier) {
  struct stat st {};
  return ::stat(dossier.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0022) == 0;
}

std::vector<std::string> peripheriquesSerie(const std::string& racineDev,
                                            const std::string& racineSys) {
  const std::string prefixes[] = {"ttyUSB", "ttyACM", "ttyS"};
  std::vector<std::string> resultat;
  for (const auto& prefixe : prefixes) {
    std::vector<std::pair<long, std::string>> groupe;
    std::error_code ec;
    // The error_code form never throws: an unreadable /dev ends the loop with an empty group.
    for (fs::directory_iterator it(racineDev, ec), fin; !ec && it != fin; it.increment(ec)) {
      const std::string nom = it->path().filename().string();
      const long n = suffixeNumerique(nom, prefixe);
      if (n < 0) continue;
      if (prefixe == "ttyS" && !uartPresent(racineSys, nom)) continue;
      groupe.emplace_back(n, it->path().string());
    }
    // Pairs sort on the number first, so ttyUSB2 comes before ttyUSB10.
    std::sort(groupe.begin(), groupe.end());
    for (auto& g : groupe) resultat.push_back(std::move(g.second));
  }
  return resultat;
}

std::string cheminPort(int numero, const std::string& dossier,
                       const std::vector<std::string>& peripheriques) {
  if (numero < 1) return {};
  if (!dossier.empty() && dossierDeConfiance(dossier)) {
    const fs::path lien = fs::path(dossier) / ("COM" + std::to_string(numero));
    std::error_code ec;
    // is_symlink also accepts a link whose target is missing, which exists alone would reject.
    if (fs::is_symlink(lien, ec) || fs::exists(lien, ec)) return lien.string();
  }
  // COM numbers count from 1: with {/dev/ttyUSB0, /dev/ttyS0}, COM2 gives /dev/ttyS0 and COM3
  // gives empty.
  if (static_cast<std::size_t>(numero) <= peripheriques.size())
    return peripheriques[static_cast<std::size_t>(numero) - 1];
  return {};
}

std::string cheminPort(int numero) {
  return cheminPort(numero, dossierPorts(), peripheriquesSerie());
}

std::string programmeTenantVerrou(const std::string& chemin, const std::string& locks) {
  struct stat st {};
  // stat follows links, so a COMn link resolves to the device whose lock is searched.
  if (::stat(chemin.c_str(), &st) != 0) return {};
  // A line of the table: number, kind, ADVISORY, WRITE, process, then
  // "major:minor:inode" of the file (the first two in hexadecimal).
  const std::string cible = [&] {
    char t[48];
    std::snprintf(t, sizeof t, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long>(st.st_ino));
    return std::string(t);
  }();
  std::istringstream table(locks);
  std::string ligne;
  while (std::getline(table, ligne)) {
    std::istringstream champs(ligne);
    std::vector<std::string> c;
    // Only the first six fields are read; a shorter line is skipped.
    for (std::string x; c.size() < 6 && champs >> x;) c.push_back(x);
    // c[4] is the process number and c[5] the file's identifier, compared as text.
    if (c.size() < 6 || c[1] != "FLOCK" || c[5] != cible) continue;
    std::ifstream nom("/proc/" + c[4] + "/comm");
    std::string programme;
    // A process whose comm file cannot be read or is empty does not end the search; the next
    // matching line is tried.
    if (std::getline(nom, programme) && !programme.empty()) return programme;
  }
  return {};
}

std::string programmeTenantVerrou(const std::string& chemin) {
  std::ifstream f("/proc/locks");
  std::stringstream t;
  t << f.rdbuf();
  return programmeTenantVerrou(chemin, t.str());
}

}  // namespace majvyk2
