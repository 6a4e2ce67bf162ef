// Which device a COM number stands for, with the same convention as the
// acquisition program: a link DIR/COMn wins, otherwise the serial devices
// present on the machine, numbered from 1 in a stable order.
#pragma once

#include <string>
#include <vector>

namespace majvyk2 {

// $VYK2_PORTS_DIR if set and not empty, else $XDG_RUNTIME_DIR/vyk2/ports when
// $XDG_RUNTIME_DIR is an absolute path to a folder of the user's own with mode
// 0700, else ${XDG_STATE_HOME:-$HOME/.local/state}/vyk2/<host name>/ports (the
// home folder from the user database when HOME is unset). Never a
// predictable name in a folder that other accounts share.
std::string dossierPorts();

// True when `dossier` belongs to the user and nobody else may write it: only
// then are its links trusted (another account could otherwise point COMn at
// its own pseudo-terminal).
bool dossierDeConfiance(const std::string& dossier);

// Serial devices that really exist: /dev/ttyUSB*, then /dev/ttyACM*, then
// /dev/ttyS* backed by a UART, each group in numeric order.
std::vector<std::string> peripheriquesSerie(const std::string& racineDev = "/dev",
                                            const std::string& racineSys = "/sys/class/tty");

// Device path of COM numero, empty when there is none. The links of a folder
// that is not dossierDeConfiance are ignored.
std::string cheminPort(int numero);

// The program holding the exclusive lock (flock) on the device, as the
// system's lock table names it ("vyk2", "minicom"...); empty when none is
// known. `locks`: the table's text (/proc/locks).
std::string programmeTenantVerrou(const std::string& chemin);
std::string programmeTenantVerrou(const std::string& chemin, const std::string& locks);
std::string cheminPort(int numero, const std::string& dossier,
                       const std::vector<std::string>& peripheriques);

}  // namespace majvyk2
