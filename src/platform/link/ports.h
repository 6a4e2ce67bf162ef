// COM numbers on Linux: a link named COMn in the ports folder wins; the
// system's own serial devices are numbered 1.. in a stable order after that.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/dossier_prive.h"

// What opening a device tells of it (closed again at once).
enum class SondePort { ouvrable, refuse /* no permission, or held */, absent /* any other failure */ };
SondePort sondePort(const std::string& chemin);

// French hint for a device the user may not open: names the device and the
// group that owns it, of which the user must be a member (dialout on Debian),
// and the command that makes the user one.
std::string aideAccesRefuse(const std::string& chemin);

// The program holding the exclusive lock (flock) that programs take on the
// device, as the system's lock table (/proc/locks) names it: "majvyk2",
// "vyk2", "minicom"...; empty when none is known. `locks`: that table's text.
std::string programmeTenantVerrou(const std::string& chemin);
std::string programmeTenantVerrou(const std::string& chemin, const std::string& locks);

class CartePorts {
public:
  explicit CartePorts(std::string dossierPorts = dossierPortsParDefaut(),
                      bool avecPortsSysteme = true);

  // Device path of COM n; empty when there is no such port. Cheap: no port is
  // opened, so scanning absent numbers costs nothing. The links of a folder
  // that someone else owns or may write are ignored: they could lead to
  // another user's pseudo-terminal.
  std::string chemin(int numero);

  // The system's real serial devices (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*),
  // built-in ports first, each kind in numeric order.
  static std::vector<std::string> portsSysteme();

  const std::string& dossier() const { return dossier_; }

private:
  std::string dossier_;
  bool avecPortsSysteme_;
  std::vector<std::string> systeme_;
  long long lu_ = -1;  // when systeme_ was last read (ms, steady clock)
  bool refusSignale_ = false;
};
