#include "core/fichiers/ecriture_sure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

std::string dossierDe(const std::string& chemin) {
  const auto barre = chemin.rfind('/');
  if (barre == std::string::npos) return ".";
  return barre == 0 ? "/" : chemin.substr(0, barre);
}

std::string nomDe(const std::string& chemin) {
  const auto barre = chemin.rfind('/');
  return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

TresultatEcriture echec(int erreur, const std::string& chemin) {
  return {false, erreur, messageErreurFichier(erreur), chemin};
}

// The folder's entry made durable too; a folder that cannot be synced (some
// network file systems) is no reason to fail.
void syncDossier(const std::string& chemin) {
  const int fd = ::open(dossierDe(chemin).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t modeNouveauFichier() {
  // umask can only be read by setting it; set back at once.
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return 0666 & ~masque;
}

// Buffered writes to a file descriptor; the first failure is kept and
// what comes after it is dropped.
class TflotFichier : public TflotOctets {
 public:
  explicit TflotFichier(int fd) : fd_(fd) { tampon_.reserve(taille); }
  void ecrit(std::string_view octets) override {
    if (erreur_ != 0) return;
    if (tampon_.size() + octets.size() > taille) vide();
    if (octets.size() >= taille) ecritTout(octets);
    else tampon_.append(octets);
  }
  // The rest written; 0 or the errno of the first failure.
  int termine() {
    vide();
    return erreur_;
  }

 private:
  static constexpr std::size_t taille = 1 << 16;
  void vide() {
    ecritTout(tampon_);
    tampon_.clear();
  }
  void ecritTout(std::string_view o) {
    while (!o.empty() && erreur_ == 0) {
      const ssize_t n = ::write(fd_, o.data(), o.size());
      if (n < 0) {
        if (errno != EINTR) erreur_ = errno;
      } else if (n == 0) {
        erreur_ = EIO;
      } else {
        o.remove_prefix(std::size_t(n));
      }
    }
  }
  int fd_;
  int erreur_ = 0;
  std::string tampon_;
};

// The bytes in a new temporary file beside `chemin`, on the disk; its name
// in `temporaire`. 0, or the errno of the failure (nothing left behind).
int ecritTemporaire(const std::string& chemin, const TproducteurOctets& producteur,
                    std::string& temporaire) {
  struct stat s {};
  if (::stat(chemin.c_str(), &s) == 0 && S_ISDIR(s.st_mode)) return EISDIR;
  const bool existe = ::stat(chemin.c_str(), &s) == 0;
  std::string modele = dossierDe(chemin) + "/." + nomDe(chemin) + ".XXXXXX";
  std::vector<char> nom(modele.begin(), modele.end());
  nom.push_back('\0');
  const int fd = ::mkostemp(nom.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  temporaire = nom.data();
  // A replaced file keeps its permissions; a new one gets the usual ones.
  ::fchmod(fd, existe ? (s.st_mode & 07777) : modeNouveauFichier());
  TflotFichier flot(fd);
  producteur(flot);
  int erreur = flot.termine();
  if (erreur == 0 && ::fsync(fd) != 0 && errno != EINVAL) erreur = errno;
  if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
  if (erreur != 0) ::unlink(temporaire.c_str());
  return erreur;
}

TproducteurOctets toutDUnCoup(std::string_view octets) {
  return [octets](TflotOctets& f) { f.ecrit(octets); };
}

// "NAME.EXT" as "NAME (k).EXT".
std::string variante(const std::string& chemin, int k) {
  if (k <= 1) return chemin;
  const auto barre = chemin.rfind('/');
  const auto point = chemin.rfind('.');
  const bool avecExtension = point != std::string::npos &&
                             (barre == std::string::npos || point > barre + 1);
  const std::string suffixe = " (" + std::to_string(k) + ")";
  if (!avecExtension) return chemin + suffixe;
  return chemin.substr(0, point) + suffixe + chemin.substr(point);
}

// Gives `temporaire` the name `cible` unless that name is taken: 0, EEXIST,
// or another errno.
int renommeSansRemplacer(const std::string& temporaire, const std::string& cible) {
  if (::renameat2(AT_FDCWD, temporaire.c_str(), AT_FDCWD, cible.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without that rename: a hard link fails on a taken name too.
  if (::link(temporaire.c_str(), cible.c_str()) == 0) {
    ::unlink(temporaire.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // Neither (FAT sticks): look, then rename.
  struct stat s {};
  if (::lstat(cible.c_str(), &s) == 0) return EEXIST;
  return ::rename(temporaire.c_str(), cible.c_str()) == 0 ? 0 : errno;
}

}  // namespace

TresultatEcriture ecritFichierSur(const std::string& chemin, std::string_view octets) {
  return ecritFichierSur(chemin, toutDUnCoup(octets));
}

TresultatEcriture ecritFichierSur(const std::string& chemin, const TproducteurOctets& producteur) {
  std::string temporaire;
  if (const int e = ecritTemporaire(chemin, producteur, temporaire)) return echec(e, chemin);
  if (::rename(temporaire.c_str(), chemin.c_str()) != 0) {
    const int e = errno;
    ::unlink(temporaire.c_str());
    return echec(e, chemin);
  }
  syncDossier(chemin);
  return {true, 0, "", chemin};
}

TresultatEcriture ecritNouveauFichier(const std::string& chemin, std::string_view octets) {
  std::string temporaire;
  if (const int e = ecritTemporaire(chemin, toutDUnCoup(octets), temporaire))
    return echec(e, chemin);
  for (int k = 1; k <= 1000; ++k) {
    const std::string cible = variante(chemin, k);
    const int e = renommeSansRemplacer(temporaire, cible);
    if (e == 0) {
      syncDossier(cible);
      return {true, 0, "", cible};
    }
    if (e != EEXIST) {
      ::unlink(temporaire.c_str());
      return echec(e, cible);
    }
  }
  ::unlink(temporaire.c_str());
  return echec(EEXIST, chemin);
}

std::string messageErreurFichier(int erreur) {
  switch (erreur) {
    case 0: return "";
    case ENOSPC: return "Disque plein";
    case EDQUOT: return "Quota du disque dépassé";
    case EFBIG: return "Fichier trop grand pour le disque";
    case EACCES:
    case EPERM: return "Ecriture non autorisée dans ce dossier";
    case EROFS: return "Disque en lecture seule";
    case EISDIR: return "Ce nom est celui d'un dossier";
    case ENOENT:
    case ENOTDIR: return "Dossier introuvable";
    case ENAMETOOLONG: return "Nom de fichier trop long";
    case EEXIST: return "Nom de fichier déjà pris";
    case EIO: return "Erreur d'écriture sur le disque";
    default: return "Erreur d'écriture n° " + std::to_string(erreur);
  }
}
