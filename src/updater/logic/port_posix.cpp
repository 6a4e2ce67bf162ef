/*
 * Serial link over a POSIX terminal device, opened twice. One descriptor only holds an exclusive
 * flock, so no other program shares the interface; the other carries the data in raw 8N1 mode,
 * with no flow control and non-blocking reads and writes. rouvrir replaces only the data
 * descriptor at a new speed and keeps the lock. Bytes to send wait in enAttente_ until pousser
 * hands them to the kernel, and enAttenteSortie and attendre push again. Failures leave a French
 * text in erreur_.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "updater/logic/port_serie.h"
#include "updater/logic/ports.h"

namespace majvyk2 {

namespace {

// Any rate not listed, 9600 included, maps to B9600, while bauds_ keeps the rate that was asked
// for.
speed_t codeVitesse(int bauds) {
  switch (bauds) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

}  // namespace

// A size of 0 is stored as 1, so the buffer size is never zero.
PortPosix::PortPosix(std::size_t tailleTamponSortie)
    : tailleSortie_(tailleTamponSortie == 0 ? 1 : tailleTamponSortie) {}

PortPosix::~PortPosix() { fermer(); }

void PortPosix::noterErreur(const std::string& quoi, int err) {
  // French, as every message of the program.
  switch (err) {
    // These three codes are read as the device having gone away; any code not handled below is
    // shown by its number.
    case EIO:
    case ENXIO:
    case ENODEV:
      erreur_ = quoi + " : liaison coup\u00e9e (interface d\u00e9branch\u00e9e ?)";
      break;
    case EACCES:
    case EPERM:
      erreur_ = quoi + " : acc\u00e8s refus\u00e9";
      break;
    case ENOENT:
      erreur_ = quoi + " : port inexistant";
      break;
    default:
      erreur_ = quoi + " : erreur syst\u00e8me " + std::to_string(err);
      break;
  }
}

bool PortPosix::ouvrir(int numeroCom) {
  occupation_.clear();
  const std::string chemin = cheminPort(numeroCom);
  // An empty path means no device for this number; fermer still runs, so a port opened before does
  // not stay open.
  if (chemin.empty()) {
    fermer();
    erreur_ = "COM" + std::to_string(numeroCom) + " : port inexistant";
    return false;
  }
  return ouvrirChemin(chemin, "COM" + std::to_string(numeroCom));
}

bool PortPosix::ouvrirChemin(const std::string& chemin, const std::string& nom) {
  fermer();
  occupation_.clear();
  verrou_ = ::open(chemin.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (verrou_ < 0) {
    noterErreur(nom.empty() ? chemin : nom, errno);
    return false;
  }
  // Two programs on one interface mix their bytes: a command of the other
  // one in the middle of the firmware spoils it.
  if (::flock(verrou_, LOCK_EX | LOCK_NB) != 0) {
    // The holder's name when one is found, otherwise the generic wording.
    const std::string tenant = programmeTenantVerrou(chemin);
    occupation_ = "Le port " + (nom.empty() ? chemin : nom) + " est utilis\u00e9 par " +
                  (tenant.empty() ? std::string("un autre programme") : tenant);
    erreur_ = occupation_;
    ::close(verrou_);
    verrou_ = -1;
    return false;
  }
  chemin_ = chemin;
  // If the data side cannot open, fermer also releases the lock just taken.
  if (ouvrirDonnees()) return true;
  fermer();
  return false;
}

bool PortPosix::rouvrir(int numeroCom, int bauds) {
  if (verrou_ < 0 || chemin_.empty()) return PortSerie::rouvrir(numeroCom, bauds);
  // The data side only: the lock stays ours.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  // Bytes not yet written are dropped with the old descriptor instead of going out at the new
  // speed.
  enAttente_.clear();
  bauds_ = bauds;
  return ouvrirDonnees();
}

bool PortPosix::ouvrirDonnees() {
  fd_ = ::open(chemin_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    noterErreur(chemin_, errno);
    return false;
  }
  if (!appliquerReglages()) {
    noterErreur(chemin_, errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

bool PortPosix::appliquerReglages() {
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return false;
  ::cfmakeraw(&t);
  // 8 data bits, no parity, one stop bit and no RTS/CTS; CLOCAL makes the port ignore the modem
  // lines.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // With VMIN and VTIME at 0, read returns at once with whatever is there.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, codeVitesse(bauds_));
  ::cfsetospeed(&t, codeVitesse(bauds_));
  return ::tcsetattr(fd_, TCSANOW, &t) == 0;
}

void PortPosix::fermer() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (verrou_ >= 0) ::close(verrou_);
  verrou_ = -1;
  chemin_.clear();
  enAttente_.clear();
}

void PortPosix::reglerVitesse(int bauds) {
  bauds_ = bauds;
  if (fd_ >= 0 && !appliquerReglages()) noterErreur("vitesse", errno);
}

void PortPosix::pousser() {
  while (fd_ >= 0 && !enAttente_.empty()) {
    const ssize_t n = ::write(fd_, enAttente_.data(), enAttente_.size());
    if (n > 0) {
      // A partial write removes only the written prefix; on EAGAIN the rest waits for a later
      // push.
      enAttente_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno != EAGAIN) noterErreur("écriture", errno);
      return;
    }
  }
}

bool PortPosix::ecrire(std::string_view octets) {
  if (fd_ < 0) {
    erreur_ = "Port non ouvert";
    return false;
  }
  // Only a failure of this write counts: on success the earlier message comes back in erreur_.
  const std::string avant = erreur_;
  erreur_.clear();
  enAttente_.append(octets);
  pousser();
  if (!erreur_.empty()) return false;
  erreur_ = avant;
  return true;
}

std::size_t PortPosix::enAttenteEntree() {
  if (fd_ < 0) return 0;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<std::size_t>(n);
}

std::string PortPosix::lireTout() {
  std::string lu;
  if (fd_ < 0) return lu;
  char tampon[4096];
  for (;;) {
    // Reads until read returns 0 or fails with EAGAIN, so one call empties all input.
    const ssize_t n = ::read(fd_, tampon, sizeof tampon);
    if (n > 0) {
      lu.append(tampon, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return lu;
}

void PortPosix::viderEntree() {
  if (fd_ < 0) return;
  ::tcflush(fd_, TCIFLUSH);
  // tcflush drops the kernel's queue, then lireTout reads anything that arrived since.
  lireTout();
}

std::size_t PortPosix::enAttenteSortie() {
  if (fd_ < 0) return 0;
  pousser();
  int n = 0;
  // Pending output is both queues: 100 bytes still in enAttente_ plus 32 in the driver give 132.
  if (::ioctl(fd_, TIOCOUTQ, &n) != 0 || n < 0) n = 0;
  return enAttente_.size() + static_cast<std::size_t>(n);
}

void PortPosix::attendre(int ms) {
  if (fd_ < 0) {
    if (ms > 0) ::poll(nullptr, 0, ms);
    return;
  }
  // Input already waiting would wake poll at once: then only output matters.
  pollfd p{fd_, static_cast<short>(enAttenteEntree() > 0 ? 0 : POLLIN), 0};
  if (!enAttente_.empty()) p.events |= POLLOUT;
  if (p.events == 0) {
    ::poll(nullptr, 0, ms < 0 ? 0 : ms);
    return;
  }
  ::poll(&p, 1, ms < 0 ? 0 : ms);
}

}  // namespace majvyk2
