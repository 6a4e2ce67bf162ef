/*
 * Takes and releases a non-blocking flock on pux2.verrou in the private folder; the descriptor
 * kept in fd_ is the lock itself, so closing it in rend releases it.
 */
#include "platform/pux/exclusivite_pux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime/dossier_prive.h"

std::string TexclusivitePux::prend() {
  // Already held: calling prend again changes nothing.
  if (fd_ >= 0) return {};
  const DossierPrive d = prepareDossierPrive(dossier_);
  // Without a folder of our own the lock means nothing: the device decides.
  if (!d.ok()) return {};
  const std::string chemin = d.chemin + "/pux2.verrou";
  const int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return {};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool occupe = errno == EWOULDBLOCK;
    ::close(fd);
    return occupe ? texteOccupationPux : std::string();
  }
  fd_ = fd;
  return {};
}

void TexclusivitePux::rend() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}
