// The simulated PUX II library. The emulator runs in real time from the
// library's load; one lock holds it still for each call, since the driver
// reads from its reception thread while the window's thread writes.
#include "sim/pux/pux_simulee.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "core/link/pux/api_pux.h"
#include "sim/emulator/demonstration.h"

// Gives a function C linkage and default visibility, so the library exports it under its plain
// name and a loader can find it by that name.
#define EXPORTE extern "C" __attribute__((visibility("default")))

namespace {

// The one handle a successful open returns. It is nonzero so that 0 can mean both "open refused"
// to the caller and "nothing open" in Simulation::handle.
constexpr std::uint32_t poignee = 0x50550002;

// All of the simulated library's state. Every entry point and hook that touches it first locks m.
struct Simulation {
  std::mutex m;
  sim::Emulateur emulateur{config()};
  // Origin of the emulator's time. maintenant() gives milliseconds since this point, and every
  // call to recoit and emet is stamped with that value.
  std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  // Filled by recolte() and emptied from the front by _GetH8.
  std::deque<std::uint8_t> recus;   // what the library's reception gathered
  std::uint32_t handle = 0;
  // Set by _LanceTHREAD. recolte() collects nothing until it is set, so bytes the emulator sends
  // before reception starts stay in the emulator.
  bool receptionLancee = false;
  // False after simpux_branche(0). Most entry points then do nothing, and the read calls return
  // -1.
  bool branchee = true;
  int peripheriques = 1;            // only "BrixoPUX2-0" answers
  // One-shot flag. The next _GetH8 that would hand over more than one byte consumes it.
  bool lectureCourte = false;
  int verrou = -1;                  // held while a program has the device open

  static sim::ConfigEmulateur config() {
    sim::ConfigEmulateur c;
    c.pux = true;
    c.version = "BRIXO PUX2 V1.06";
    // The demonstration signals are used only when the variable is exactly "demo". Any other
    // value, or no variable at all, leaves the default preparation.
    const char* s = std::getenv(variableSignauxPuxSimulee);
    if (s != nullptr && std::string(s) == "demo") c.prepare = sim::prepareDemonstrationPux;
    return c;
  }
  double maintenant() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  // Drains everything the emulator has to send up to now, in chunks of 512 bytes. A full chunk
  // means more may be waiting, so the loop goes on; the first short chunk ends it.
  void recolte() {
    if (!receptionLancee || !branchee) return;
    std::uint8_t t[512];
    for (;;) {
      const std::size_t n = emulateur.emet(t, sizeof t, maintenant());
      recus.insert(recus.end(), t, t + n);
      if (n < sizeof t) break;
    }
  }
  // Undoes an open. The lock file is closed, which releases the flock. Clearing handle lets the
  // next _SetPortOpen succeed, and bytes not yet read are dropped.
  void lache() {
    if (verrou >= 0) ::close(verrou);
    verrou = -1;
    handle = 0;
    receptionLancee = false;
    recus.clear();
  }
};

Simulation& simulation() {
  static Simulation* s = new Simulation;  // never destroyed: threads may outlive exit
  return *s;
}

// The entry point that hangs; never destroyed, as the threads it holds.
struct Blocage {
  std::mutex m;
  std::string point;
};
Blocage& blocage() {
  static Blocage* b = new Blocage;
  return *b;
}

// Spins in 5 ms sleeps while the hung point names this entry point. It runs before the simulation
// lock is taken, so a hung call does not hold m. Between checks it releases the blocage lock, so
// simpux_bloque can free it.
void peutBloquer(const char* point) {
  for (;;) {
    {
      std::lock_guard<std::mutex> l(blocage().m);
      if (blocage().point != point) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string versAscii(const char16_t* nom) {
  std::string s;
  // Code units of 128 and above become '?'. A null name gives an empty string, which matches no
  // device name.
  for (; nom != nullptr && *nom != 0; ++nom) s.push_back(*nom < 128 ? char(*nom) : '?');
  return s;
}

// One program at a time per device, as the real one: an advisory lock on a
// file named after the device in the user's runtime folder.
int prendVerrou(const std::string& nom) {
  const char* dossier = std::getenv("XDG_RUNTIME_DIR");
  // Falls back to /tmp when XDG_RUNTIME_DIR is unset or empty. The uid and device name in the file
  // name give each user and device a lock of its own.
  const std::string chemin = std::string(dossier && *dossier ? dossier : "/tmp") +
                             "/vyk2-pux-simulee-" + std::to_string(getuid()) + "-" + nom + ".verrou";
  const int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  // The lock is non-blocking, so a second program opening the same device fails at once instead of
  // waiting. The returned descriptor holds the lock until lache() closes it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

EXPORTE std::uint32_t _SetPortOpen(const char16_t* nom) {
  peutBloquer("_SetPortOpen");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  const std::string n = versAscii(nom);
  // The name selects a bit: "BrixoPUX2-0" gives 1, "BrixoPUX2-1" gives 2, and any other name gives
  // 0, which no mask test passes.
  const int bit = n == "BrixoPUX2-0" ? 1 : n == "BrixoPUX2-1" ? 2 : 0;
  // Example: with peripheriques = 1, "BrixoPUX2-1" gives bit 2, and 1 & 2 is 0, so the call
  // returns 0. The open is also refused when a handle is already held here.
  if (!s.branchee || (s.peripheriques & bit) == 0 || s.handle != 0) return 0;
  s.verrou = prendVerrou(n);
  if (s.verrou < 0) return 0;
  s.handle = poignee;
  return s.handle;
}

EXPORTE void _SetPortClose(std::uint32_t h) {
  peutBloquer("_SetPortClose");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  // A handle other than the current one is ignored.
  if (h == s.handle) s.lache();
}

EXPORTE void _GetVersion(std::uint32_t h, char* texte) {
  peutBloquer("_GetVersion");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  // The buffer is cleared first, so every refusal leaves an empty string. The copy below writes up
  // to index 255, so the caller's buffer must hold 256 bytes.
  texte[0] = '\0';
  if (h != s.handle || h == 0 || !s.branchee) return;
  std::strncpy(texte, s.emulateur.etat().version.c_str(), 255);
  texte[255] = '\0';
}

EXPORTE void _LanceTHREAD(std::uint32_t h) {
  peutBloquer("_LanceTHREAD");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  if (h == s.handle && h != 0) s.receptionLancee = true;
}

// Takes no handle: it stops whatever reception is running.
EXPORTE void _StopTHREAD() {
  peutBloquer("_StopTHREAD");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  s.receptionLancee = false;
}

EXPORTE std::int32_t _IsRunTHREAD() {
  peutBloquer("_IsRunTHREAD");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  return s.receptionLancee && s.branchee && s.handle != 0 ? 1 : 0;
}

EXPORTE std::int32_t _EmptyBuffer() {
  peutBloquer("_EmptyBuffer");
  return 0;  // the emulator takes what it is sent at once
}

EXPORTE void _SendH8(const std::uint8_t* octets, std::int32_t n) {
  peutBloquer("_SendH8");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  // Bytes are dropped when nothing is open, when unplugged, or when n is not positive. Otherwise
  // the emulator receives them stamped with the current time.
  if (s.handle == 0 || !s.branchee || n <= 0) return;
  s.emulateur.recoit(octets, std::size_t(n), s.maintenant());
}

EXPORTE std::int32_t _GetLenH8() {
  peutBloquer("_GetLenH8");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  // -1 tells the driver the device is gone. Otherwise the call collects first, so the count
  // includes everything emitted up to this moment.
  if (!s.branchee) return -1;
  s.recolte();
  return std::int32_t(s.recus.size());
}

EXPORTE std::int32_t _GetH8(std::uint8_t* dest, std::int32_t n, std::int32_t) {
  peutBloquer("_GetH8");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  if (!s.branchee) return -1;
  s.recolte();
  // A negative n counts as 0, and k never exceeds what is queued.
  std::size_t k = std::min<std::size_t>(std::size_t(std::max(n, 0)), s.recus.size());
  std::size_t perdus = 0;
  if (s.lectureCourte && k > 1) {
    // Bytes lost inside the library: the second half of the block (and an
    // odd byte) never comes.
    s.lectureCourte = false;
    // Example: 10 bytes asked and 10 queued give perdus = 6, so k = 4. The caller gets 4 bytes and
    // all 10 leave the queue.
    perdus = k / 2 + 1;
    k -= perdus;
  }
  std::copy_n(s.recus.begin(), k, dest);
  // The lost bytes are erased along with the copied ones, so they never arrive later.
  s.recus.erase(s.recus.begin(), s.recus.begin() + std::ptrdiff_t(k + perdus));
  return std::int32_t(k);
}

EXPORTE void _LanceGenerateur(std::uint32_t h, std::int32_t, DATA_GENERATEUR* bloc) {
  peutBloquer("_LanceGenerateur");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  if (h != s.handle || h == 0 || bloc == nullptr || !s.branchee) return;
  auto& g = s.emulateur.etat().generateurG0;
  g.actif = true;
  g.nombre = bloc->NbreData;
  g.horloge = bloc->BaseDeTemps;
  g.reload = bloc->Reload;
  // nombre keeps NbreData as given, while the sample list is clamped to [0,
  // echantillonsGenerateurPux]. A negative count therefore stores no samples.
  const int n = std::clamp(bloc->NbreData, 0, echantillonsGenerateurPux);
  g.echantillons.assign(bloc->BufferOut, bloc->BufferOut + n);
  ++g.lancements;
}

EXPORTE void _StopGenerateur(std::uint32_t h) {
  peutBloquer("_StopGenerateur");
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  if (h == s.handle && h != 0) s.emulateur.etat().generateurG0.actif = false;
}

// A speed change is accepted and has no effect.
EXPORTE void _ChangeVitesse(std::uint32_t, std::int32_t) {}

// --- hooks ---

EXPORTE void simpux_avecEmulateur(void (*f)(sim::Emulateur&, void*), void* contexte) {
  Simulation& s = simulation();
  // The hook takes the same lock as the entry points. Since std::mutex is not recursive, f must
  // not call any of the library's entry points.
  std::lock_guard<std::mutex> l(s.m);
  f(s.emulateur, contexte);
}

EXPORTE void simpux_branche(int branche) {
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  if (branche) {
    // rebrancher() runs only when the cable was actually out, so a repeated plug call does not
    // re-plug the emulator.
    if (!s.branchee) s.emulateur.rebrancher();
    s.branchee = true;
  } else {
    s.branchee = false;
    s.emulateur.debrancher();
    // The device is gone: whoever had it open holds nothing any more.
    s.lache();
  }
}

EXPORTE void simpux_bloque(const char* point) {
  std::lock_guard<std::mutex> l(blocage().m);
  // The name is copied, and a null pointer frees whichever point was hung.
  blocage().point = point ? point : "";
}

EXPORTE void simpux_lectureCourte() {
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  s.lectureCourte = true;
}

EXPORTE void simpux_peripheriques(int masque) {
  Simulation& s = simulation();
  std::lock_guard<std::mutex> l(s.m);
  // The mask replaces the whole set of devices that open.
  s.peripheriques = masque;
}
