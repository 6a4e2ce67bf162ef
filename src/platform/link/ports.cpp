/*
 * Maps COM numbers to Linux device paths and probes devices without keeping them open.
 * CartePorts::chemin first looks for a COMn link in its ports folder, honoured only when
 * refusDossierDeConfiance accepts that folder, then falls back to the serial devices Qt lists,
 * sorted by cle and cached for a second. sondePort, aideAccesRefuse and programmeTenantVerrou
 * explain why a device cannot be used: no permission, or a flock held by another process that
 * /proc/locks names.
 */
#include "platform/link/ports.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <QSerialPortInfo>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

namespace {

// Steady clock, so the age of the port cache is not disturbed when the wall clock is set.
long long maintenantMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Sort key: built-in ports, then USB adapters, then USB modems; by number.
std::tuple<int, long, std::string> cle(const std::string& nom) {
  // The family's rank is its index here: ttyUSB1 gives {1, 1, "ttyUSB1"}, and any other name, or
  // one whose suffix is not all digits, ranks 3.
  static const char* const familles[] = {"ttyS", "ttyUSB", "ttyACM"};
  for (int f = 0; f < 3; ++f) {
    const std::string prefixe = familles[f];
    if (nom.compare(0, prefixe.size(), prefixe) == 0) {
      const std::string reste = nom.substr(prefixe.size());
      // At most 8 digits keeps stol within range; the number, not the text, is compared, so ttyS10
      // sorts after ttyS2.
      const bool chiffres = !reste.empty() && reste.size() < 9 &&
                            std::all_of(reste.begin(), reste.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (chiffres) return {f, std::stol(reste), nom};
    }
  }
  return {3, 0, nom};
}

// stat follows links, so a COMn link passes only when its target is a character device.
bool estPeripheriqueCaractere(const std::string& chemin) {
  struct stat st {};
  return ::stat(chemin.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

SondePort sondePort(const std::string& chemin) {
  // O_NOCTTY keeps the device from becoming the controlling terminal and O_NONBLOCK keeps the open
  // from waiting on modem lines.
  const int fd = ::open(chemin.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return SondePort::ouvrable;
  }
  // A busy device is reported like one lacking permission: both mean it exists but cannot be had
  // now.
  return errno == EACCES || errno == EPERM || errno == EBUSY ? SondePort::refuse : SondePort::absent;
}

std::string aideAccesRefuse(const std::string& chemin) {
  char reel[PATH_MAX];
  // realpath resolves a COMn link, so the hint names the real /dev node whose group matters.
  const std::string peripherique = ::realpath(chemin.c_str(), reel) ? std::string(reel) : chemin;
  std::string groupe;
  struct stat st {};
  if (::stat(peripherique.c_str(), &st) == 0) {
    group g{};
    group* trouve = nullptr;
    char tampon[4096];
    // When the group cannot be looked up, groupe stays empty and the text falls back to the
    // owner's group in general and dialout.
    if (::getgrgid_r(st.st_gid, &g, tampon, sizeof tampon, &trouve) == 0 && trouve) groupe = trouve->gr_name;
  }
  // How to join it, with the user's own name, so that the teacher can pass
  // the line on to whoever administers the computer.
  std::string utilisateur = "NOM";
  passwd pw{};
  passwd* moi = nullptr;
  char tamponPw[4096];
  if (::getpwuid_r(::geteuid(), &pw, tamponPw, sizeof tamponPw, &moi) == 0 && moi && moi->pw_name)
    utilisateur = moi->pw_name;
  return "Accès refusé à " + peripherique + " : l'utilisateur doit être membre du groupe " +
         (groupe.empty() ? std::string("propriétaire du port (dialout sous Debian)") : groupe) +
         " (un administrateur l'y ajoute par « adduser " + utilisateur + " " +
         (groupe.empty() ? std::string("dialout") : groupe) + " »), puis rouvrir sa session";
}

std::string programmeTenantVerrou(const std::string& chemin, const std::string& locks) {
  struct stat st {};
  if (::stat(chemin.c_str(), &st) != 0) return {};
  // "1: FLOCK  ADVISORY  WRITE 4242 00:19:7 0 EOF": the lock's process, then
  // the device of the file system (hexadecimal) and the inode.
  char fichier[32];
  // The key as /proc/locks writes it: major 0, minor 25 and inode 7 give "00:19:7", numbers in
  // hexadecimal and the inode in decimal.
  std::snprintf(fichier, sizeof fichier, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  std::istringstream lignes(locks);
  for (std::string ligne; std::getline(lignes, ligne);) {
    std::istringstream l(ligne);
    std::string numero, genre, force, mode, pid, ou;
    // Only FLOCK entries on this very device count; lines too short to fill the six fields are
    // skipped.
    if (!(l >> numero >> genre >> force >> mode >> pid >> ou) || genre != "FLOCK" || ou != fichier)
      continue;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string nom;
    // The first matching lock whose process still has a readable name wins; a process gone since
    // the table was read is passed over.
    if (std::getline(comm, nom) && !nom.empty()) return nom;
  }
  return {};
}

std::string programmeTenantVerrou(const std::string& chemin) {
  std::ifstream f("/proc/locks");
  std::ostringstream t;
  // When /proc/locks cannot be opened the text is empty and no program is named.
  t << f.rdbuf();
  return programmeTenantVerrou(chemin, t.str());
}

CartePorts::CartePorts(std::string dossierPorts, bool avecPortsSysteme)
    : dossier_(std::move(dossierPorts)), avecPortsSysteme_(avecPortsSysteme) {}

std::vector<std::string> CartePorts::portsSysteme() {
  // availablePorts() leaves out the ttyS nodes that have no UART behind them.
  std::vector<std::string> noms;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    const std::string nom = info.portName().toStdString();
    // Rank 3 means outside the three families, and such names are left out.
    if (std::get<0>(cle(nom)) < 3) noms.push_back(nom);
  }
  // Sorting by cle gives a stable numbering: ttyUSB0, ttyS1 and ttyS0 become COM1 = ttyS0, COM2 =
  // ttyS1, COM3 = ttyUSB0.
  std::sort(noms.begin(), noms.end(), [](const std::string& a, const std::string& b) { return cle(a) < cle(b); });
  std::vector<std::string> chemins;
  for (const std::string& n : noms) chemins.push_back("/dev/" + n);
  return chemins;
}

std::string CartePorts::chemin(int numero) {
  // COM numbers start at 1; zero or a negative number never names a port.
  if (numero < 1) return {};
  struct stat dossier {};
  if (!dossier_.empty() && ::stat(dossier_.c_str(), &dossier) == 0) {
    const std::string refus = refusDossierDeConfiance(dossier_);
    // The refusal is printed once per CartePorts, not at every number scanned.
    if (!refus.empty() && !refusSignale_) {
      std::fprintf(stderr, "vyk2: liens des ports ignorés : %s\n", refus.c_str());
      refusSignale_ = true;
    }
    const std::string lien = dossier_ + "/COM" + std::to_string(numero);
    struct stat st {};
    // lstat finds a link even when its device is gone; it then gives empty rather than falling
    // back, so COMn never silently moves to another device.
    if (refus.empty() && ::lstat(lien.c_str(), &st) == 0) {
      // The link names this number even when its device is gone (unplugged).
      return estPeripheriqueCaractere(lien) ? lien : std::string();
    }
  }
  if (!avecPortsSysteme_) return {};
  // One scan serves a whole detection.
  const long long t = maintenantMs();
  // lu_ at -1 forces the first scan; after that the list is read again once it is more than 1000
  // ms old.
  if (lu_ < 0 || t - lu_ > 1000) {
    systeme_ = portsSysteme();
    lu_ = t;
  }
  // COM1 is index 0 of the sorted list.
  const auto i = std::size_t(numero - 1);
  // The cached list may be up to a second old, so the device is checked again before it is handed
  // out.
  if (i >= systeme_.size() || !estPeripheriqueCaractere(systeme_[i])) return {};
  return systeme_[i];
}
