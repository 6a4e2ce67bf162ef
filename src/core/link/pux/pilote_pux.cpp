/*
 * Drives the PUX II through the maker library's entry points. Each call from the window's thread
 * is queued to one helper thread (Executeur) and waited for with a real-time bound while the event
 * pump keeps running; a call that overruns marks the driver blocked and lost, and later calls
 * return at once. Queries empty the input, send the order and collect up to n bytes within their
 * tick budget. A recording runs on its own Reception thread, which fills a buffer sized for it and
 * posts byte counts; the window's thread reads below the published count through lit or getChar.
 */
#include "core/link/pux/pilote_pux.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// One tick; ticksArret below gives 18 × 55 = 990 ms as the bound for stops and input flushes.
constexpr double tickMs = dureeTickMs;
constexpr int lectureMax = 252;  // bytes taken from the library at once
constexpr int ticksArret = 18;

using Horloge = std::chrono::steady_clock;

}  // namespace

// Picks the generator's clock, samples per period and reload for hz, clamped to 1..99999, trying
// 48, then 12, then 4 MHz until the period fits in 16000 samples. Example: 1000 Hz gives 48000
// samples at 48 MHz (too many), then 12000 at 12 MHz, so frequence 1000 and nombre 12000. At 100
// Hz even 4 MHz needs 40000 samples, so r = 3, n = 13333, frequence = 300 / 3 = 100 and reload =
// 65533.
TfrequenceGBF frequenceGBF(int hz) {
  constexpr int K0 = 48000000, K1 = 12000000, K2 = 4000000;
  const int v = std::clamp(hz, 1, 99999);
  TfrequenceGBF f;
  int n = K0 / v;
  if (n < echantillonsGenerateurPux) {
    f.frequence = K0 / n;
  } else {
    f.reload = 65535;
    f.horloge = 1;
    n = K1 / v;
    if (n < echantillonsGenerateurPux) {
      f.frequence = K1 / n;
    } else {
      f.horloge = 2;
      n = K2 / v;
      if (n < echantillonsGenerateurPux) {
        f.frequence = K2 / n;
      } else {
        const int r = n / echantillonsGenerateurPux + 1;
        n /= r;
        f.frequence = (K2 / n) / r;
        f.reload = 65536 - r;
      }
    }
  }
  f.nombre = n;
  return f;
}

// One helper thread that makes the window thread's calls into the library,
// so that the window can stop waiting for one that never returns.
struct TPUX2::Executeur {
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::function<void()>> taches;
  bool fin = false;
  std::thread fil;
  Executeur() {
    fil = std::thread([this] {
      std::unique_lock<std::mutex> l(m);
      for (;;) {
        // The lock is held only while waiting or touching the queue; tasks run unlocked so a task
        // that hangs does not block new pushes.
        cv.wait(l, [this] { return fin || !taches.empty(); });
        // Reached only when fin is set and nothing is queued, since termine empties the queue.
        if (taches.empty()) return;
        auto t = std::move(taches.front());
        taches.pop_front();
        l.unlock();
        t();
        l.lock();
      }
    });
  }
  void termine(bool bloque) {
    {
      std::lock_guard<std::mutex> l(m);
      fin = true;
      // Tasks still queued are dropped and never run.
      taches.clear();
    }
    cv.notify_all();
    // A thread stuck inside the library cannot be joined: it is left there.
    if (bloque) fil.detach();
    else fil.join();
  }
};

// The reception's state, shared with its thread. The thread writes the bytes
// and then publishes the count (release); the window's thread reads below
// the count it acquired. No lock.
struct TPUX2::Reception {
  TpointsEntreePux p;
  std::function<void(int)> poste;
  std::vector<std::uint8_t> donnees;  // Fdata, sized for the recording
  int attendus = 0;                   // FnbreResul
  int unPoint = 2;                    // FunPoint
  std::atomic<int> nbre{0};           // Fnbre
  std::atomic<bool> stop{false};      // Fstop
  std::atomic<bool> fini{false};
  std::atomic<bool> courte{false};
  std::atomic<bool> erreur{false};
  std::thread fil;

  void boucle() {
    std::uint8_t tampon[256];
    // Each step asks how much is waiting, reads at most 252 bytes, never past attendus, and
    // publishes the new count.
    while (!stop.load(std::memory_order_acquire)) {
      int lu = 0;
      const std::int32_t n = p.GetLenH8();
      if (n < 0) {  // the device is gone
        erreur.store(true, std::memory_order_release);
        break;
      }
      const int deja = nbre.load(std::memory_order_relaxed);
      if (n > 0) {
        // Whole points only, and never beyond what the recording asked.
        int m = std::min({int(n), lectureMax, attendus - deja});
        // Trimmed to whole points: with 3 inputs (unPoint 6) and 100 bytes waiting, 96 are read.
        m -= m % unPoint;
        if (m > 0) {
          const std::int32_t k = p.GetH8(tampon, m, 0);
          if (k < 0 || k > m) {
            erreur.store(true, std::memory_order_release);
            break;
          }
          // The bytes are copied before the count is stored with release, so a reader that
          // acquires nbre sees them filled.
          std::memcpy(donnees.data() + deja, tampon, std::size_t(k));
          nbre.store(deja + k, std::memory_order_release);
          lu = k;
          // Fewer than it said were waiting: the rest of the stream is out
          // of step with the points. Said before the message, which the
          // window reads it with.
          const bool court = k < m;
          if (court) courte.store(true, std::memory_order_release);
          if (!stop.load(std::memory_order_acquire) && (k > 0 || court)) poste(k);
          if (court) break;
        }
      }
      // The recording is complete; the thread ends without waiting for a stop.
      if (nbre.load(std::memory_order_relaxed) >= attendus) break;
      // A 10 ms pause after every read would cap the reception at 252 bytes
      // per 10 ms, below what the PUX II streams: it waits 10 ms when idle,
      // 1 ms after a part read (so that each message carries a block, not a
      // few bytes), and not at all while full reads keep coming.
      if (lu == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      else if (lu < lectureMax - unPoint) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The window hears of a device gone even when no query is running.
    if (erreur.load(std::memory_order_acquire) && !stop.load(std::memory_order_acquire)) poste(-1);
    // Set last, so whoever joins after seeing it finds every other field final.
    fini.store(true, std::memory_order_release);
  }
};

TPUX2::TPUX2(const TpointsEntreePux& points, std::string versionDll, IHorloge& horloge,
             std::function<void(int)> posteMessage)
    : p_(points),
      versionDll_(std::move(versionDll)),
      horloge_(horloge),
      poste_(std::move(posteMessage)),
      executeur_(std::make_unique<Executeur>()) {}

// The reception thread owns its state through the shared pointer, so detaching it leaves nothing
// dangling.
TPUX2::~TPUX2() {
  ferme();
  executeur_->termine(bloquee_);
  if (reception_ && reception_->fil.joinable()) reception_->fil.detach();
}

bool TPUX2::attendsTache(std::function<void()> tache, double maxMs) {
  if (bloquee_) return false;
  auto fait = std::make_shared<std::atomic<bool>>(false);
  Executeur* ex = executeur_.get();
  {
    std::lock_guard<std::mutex> l(ex->m);
    // fait is stored under the executor's mutex so the waiter's predicate cannot miss the
    // notification between its check and its wait.
    ex->taches.push_back([tache = std::move(tache), fait, ex] {
      tache();
      {
        std::lock_guard<std::mutex> g(ex->m);
        fait->store(true);
      }
      ex->cv.notify_all();
    });
  }
  ex->cv.notify_all();
  // Real time, whatever the clock: the library runs in real time.
  const auto limite = Horloge::now() + std::chrono::microseconds(std::int64_t(maxMs * 1000));
  while (!fait->load()) {
    {
      std::unique_lock<std::mutex> l(ex->m);
      // Waits in 5 ms slices so the event pump below runs between them.
      ex->cv.wait_for(l, std::chrono::milliseconds(5), [&] { return fait->load(); });
    }
    if (fait->load()) break;
    if (Horloge::now() >= limite) {
      // From here on every call through appel returns nullopt and the library is never called
      // again.
      bloquee_ = true;
      declarePerdue();
      return false;
    }
    horloge_.pompe(0);
  }
  return true;
}

void TPUX2::declarePerdue() {
  // Runs once: zeroing the handle makes later commands and queries return early.
  if (perdue_) return;
  perdue_ = true;
  handle_ = 0;
  if (surPerte) surPerte();
}

bool TPUX2::ouvre() {
  if (bloquee_) return false;
  // A lost device may be reopened; only a blocked library may not.
  perdue_ = false;
  occupation_.clear();
  const TpointsEntreePux p = p_;
  if (handle_ == 0) {
    // Exclusivity is claimed once and kept across reopenings until rendLaMain.
    if (!exclusif_ && prendExclusivite) {
      occupation_ = prendExclusivite();
      if (!occupation_.empty()) return false;
    }
    exclusif_ = true;
    for (const char16_t* nom : nomsPeripherique) {
      const auto h = appel([p, nom] { return p.SetPortOpen(nom); });
      // nullopt means the library hung; the device is then already declared lost.
      if (!h) return false;
      if (*h != 0) {
        handle_ = *h;
        break;
      }
    }
    // No name gave a handle: the claim is given back.
    if (handle_ == 0) {
      rendLaMain();
      return false;
    }
    horloge_.attends(50);
    const std::uint32_t h = handle_;
    if (!appel([p, h] { return (p.LanceTHREAD(h), 0); })) return false;
    horloge_.attends(100);
  }
  const auto enCours = appel([p] { return p.IsRunTHREAD(); });
  // Also the check for an already open device: true only when the library reports its thread
  // running (1).
  return enCours && handle_ != 0 && *enCours == 1;
}

void TPUX2::rendLaMain() {
  if (exclusif_ && rendExclusivite) rendExclusivite();
  exclusif_ = false;
}

void TPUX2::ferme() {
  arreteReception(false);
  // A hung library is not called again: the handle is just dropped and the claim returned.
  if (handle_ == 0 || bloquee_) {
    handle_ = 0;
    rendLaMain();
    return;
  }
  const TpointsEntreePux p = p_;
  const std::uint32_t h = handle_;
  const auto enCours = appel([p] { return p.IsRunTHREAD(); });
  if (enCours && *enCours == 1) {
    appel([p] { return (p.StopTHREAD(), 0); });
    horloge_.attends(50);
  }
  appel([p, h] { return (p.SetPortClose(h), 0); });
  horloge_.attends(50);
  handle_ = 0;
  rendLaMain();
}

std::string TPUX2::version() {
  if (handle_ == 0) return "PUX II non branchée ?";
  // Asked once and cached with the library's version; the buffer is one byte longer than the 256
  // it may receive and starts zeroed, so the text ends.
  if (version_.empty()) {
    const TpointsEntreePux p = p_;
    const std::uint32_t h = handle_;
    const auto texte = appel([p, h] {
      std::array<char, 257> t{};
      p.GetVersion(h, t.data());
      return std::string(t.data());
    });
    if (!texte) return "PUX II non branchée ?";
    version_ = *texte + " DLL " + versionDll_;
  }
  return version_;
}

void TPUX2::ecrit(const std::string& ordre) {
  if (handle_ == 0) return;
  // At most 254 bytes, 255 with the carriage return.
  std::string octets = ordre.substr(0, 254);
  // A single byte (a table sample) goes alone, without CR.
  if (octets.size() != 1) octets.push_back('\r');
  const TpointsEntreePux p = p_;
  if (!appel([p, octets] {
        return (p.SendH8(reinterpret_cast<const std::uint8_t*>(octets.data()),
                         std::int32_t(octets.size())),
                0);
      }))
    return;
  // Two milliseconds per byte sent: "WPE" plus CR waits 8 ms.
  horloge_.attends(2.0 * double(octets.size()));
}

int TPUX2::longueurEnAttente() {
  const TpointsEntreePux p = p_;
  const auto n = appel([p] { return p.GetLenH8(); });
  if (!n) return 0;
  // A negative count means the device is gone.
  if (*n < 0) {
    declarePerdue();
    return 0;
  }
  return *n;
}

std::vector<std::uint8_t> TPUX2::litOctets(int w) {
  const TpointsEntreePux p = p_;
  const int m = std::min(w, lectureMax);
  auto lus = appel([p, m] {
    std::vector<std::uint8_t> t(std::size_t(lectureMax) + 4);
    const std::int32_t k = p.GetH8(t.data(), m, 0);
    // A negative or oversized count from the library is clamped to 0..m bytes.
    t.resize(std::size_t(std::clamp<std::int32_t>(k, 0, m)));
    return t;
  });
  return lus ? std::move(*lus) : std::vector<std::uint8_t>{};
}

void TPUX2::requete(const std::string& ordre, int ticks, int n, pseudoWord& dest) {
  // n is bounded by dest's size, and dest is reset before anything is sent, so a timeout leaves
  // the missing bytes untouched by this call.
  n = std::clamp(n, 0, int(dest.octets.size()));
  dest.efface(std::size_t(n));
  if (handle_ == 0) return;
  FlushInBuffer();
  ecrit(ordre);
  int recus = 0;
  // Budget counted from after sending: 4 ticks allow 220 ms.
  const double limite = horloge_.maintenantMs() + ticks * tickMs;
  while (recus < n && handle_ != 0) {
    const int w = longueurEnAttente();
    if (w > 0) {
      for (std::uint8_t o : litOctets(w)) {
        // Bytes beyond n in the same read are thrown away.
        if (recus >= n) break;
        dest.octets[std::size_t(recus++)] = o;
      }
      continue;
    }
    if (horloge_.maintenantMs() >= limite) break;
    horloge_.attends(5);
  }
}

void TPUX2::FlushInBuffer() {
  // Reads and discards what arrives, 20 ms apart, until a pass finds nothing or 990 ms have gone.
  const double limite = horloge_.maintenantMs() + ticksArret * tickMs;
  while (handle_ != 0 && horloge_.maintenantMs() < limite) {
    horloge_.attends(20);
    const int w = longueurEnAttente();
    if (w <= 0) return;
    litOctets(w);
  }
}

void TPUX2::videSortie() {
  const double limite = horloge_.maintenantMs() + 5 * tickMs;
  const TpointsEntreePux p = p_;
  while (handle_ != 0 && horloge_.maintenantMs() < limite) {
    horloge_.attends(5);
    const auto r = appel([p] { return p.EmptyBuffer(); });
    // Stops as soon as the library reports its output queue empty (0), or after 5 ticks (275 ms).
    if (!r || *r == 0) return;
  }
}

void TPUX2::lanceReception(int nbreOctets, int nbreVoies) {
  if (handle_ == 0 || bloquee_) return;
  // A reception still running is ended first: one producer at a time.
  arreteThread(false, true);
  auto r = std::make_shared<Reception>();
  r->p = p_;
  r->poste = poste_;
  // Sized for the recording, so that no count can make it write beyond.
  r->attendus = std::clamp(nbreOctets, 0, octetsMax);
  // Two bytes per input, at least 2: 3 inputs give 6-byte points.
  r->unPoint = std::max(2, 2 * nbreVoies);
  r->donnees.assign(std::size_t(r->attendus), 0);
  index_ = 0;
  reception_ = r;
  r->fil = std::thread([r] { r->boucle(); });
}

void TPUX2::relanceReception(int nOctets) { lanceReception(nOctets, nOctets / 2); }

void TPUX2::arreteThread(bool arret, bool pause) {
  if (!reception_ || !reception_->fil.joinable()) return;
  Reception& r = *reception_;
  r.stop.store(true, std::memory_order_release);
  // A recording that got fewer bytes than asked has a stream still running, so the interface is
  // told "WPE" and the leftovers are flushed once the thread is gone.
  const bool court = r.nbre.load(std::memory_order_acquire) < r.attendus;
  if (arret || court) ecrit("WPE");
  const double limite = horloge_.maintenantMs() + ticksArret * tickMs;
  const auto limiteReelle = Horloge::now() + std::chrono::milliseconds(int(ticksArret * tickMs));
  while (!r.fini.load(std::memory_order_acquire)) {
    // Gives up only when both the program's clock and real time passed 990 ms, so a simulated
    // clock cannot cut the wait short.
    if (horloge_.maintenantMs() >= limite && Horloge::now() >= limiteReelle) break;
    if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    else std::this_thread::yield();
  }
  if (r.fini.load(std::memory_order_acquire)) r.fil.join();
  else r.fil.detach();  // left alone inside the library; it owns its state
  if (court && handle_ != 0) FlushInBuffer();
  // An error seen by the thread becomes a loss only here, on the window's thread.
  if (r.erreur.load(std::memory_order_acquire)) declarePerdue();
}

void TPUX2::arreteReception(bool arret) { arreteThread(arret, true); }

// Like arreteThread without sending "WPE" or flushing, and bounded by real time only.
void TPUX2::StopThreadPivane() {
  if (!reception_ || !reception_->fil.joinable()) return;
  Reception& r = *reception_;
  r.stop.store(true, std::memory_order_release);
  const auto limite = Horloge::now() + std::chrono::milliseconds(int(ticksArret * tickMs));
  while (!r.fini.load(std::memory_order_acquire) && Horloge::now() < limite)
    std::this_thread::yield();
  if (r.fini.load(std::memory_order_acquire)) r.fil.join();
  else r.fil.detach();
}

// Gives 0 when nothing new has arrived, the same value as a received zero byte.
std::uint8_t TPUX2::getChar() {
  if (!reception_) return 0;
  if (index_ < reception_->nbre.load(std::memory_order_acquire))
    return reception_->donnees[std::size_t(index_++)];
  return 0;
}

std::size_t TPUX2::lit(std::uint8_t* dest, std::size_t max) {
  if (!reception_) return 0;
  const int n = reception_->nbre.load(std::memory_order_acquire);
  // Copies only below the count acquired now; index_ is the window's read position in the
  // recording.
  const std::size_t k = std::min<std::size_t>(max, std::size_t(std::max(0, n - index_)));
  std::memcpy(dest, reception_->donnees.data() + index_, k);
  index_ += int(k);
  // Once the thread stopped on an error and everything it received was read, the device is
  // declared lost.
  if (k == 0 && reception_->erreur.load(std::memory_order_acquire)) declarePerdue();
  return k;
}

int TPUX2::recus() const { return reception_ ? reception_->nbre.load(std::memory_order_acquire) : 0; }
int TPUX2::attendus() const { return reception_ ? reception_->attendus : 0; }
bool TPUX2::receptionEnCours() const {
  return reception_ && reception_->fil.joinable() && !reception_->fini.load();
}
bool TPUX2::receptionCourte() const {
  return reception_ && reception_->courte.load(std::memory_order_acquire);
}

const TfrequenceGBF& TPUX2::fixeFreqGBF(int hz) {
  gbf_ = frequenceGBF(hz);
  return gbf_;
}

void TPUX2::LanceGenerateur(std::span<const std::int32_t> echantillons) {
  if (handle_ == 0) return;
  const TpointsEntreePux p = p_;
  const std::uint32_t h = handle_;
  // The library's thread is stopped and the generator halted before the new block is handed over;
  // any hung call aborts the start.
  if (!appel([p] { return (p.StopTHREAD(), 0); })) return;
  horloge_.attends(20);
  if (!appel([p, h] { return (p.StopGenerateur(h), 0); })) return;
  // Shared with the call: a library that hangs in it may still read it.
  auto bloc = std::make_shared<DATA_GENERATEUR>();
  bloc->NbreData = gbf_.nombre;
  bloc->BaseDeTemps = std::uint8_t(gbf_.horloge);
  bloc->Reload = gbf_.reload;
  const std::size_t n = std::min<std::size_t>(echantillons.size(), echantillonsGenerateurPux);
  // Samples beyond 16000 are dropped and missing ones left at zero.
  std::fill(std::begin(bloc->BufferOut), std::end(bloc->BufferOut), 0);
  std::copy_n(echantillons.begin(), n, bloc->BufferOut);
  if (!appel([p, h, bloc] { return (p.LanceGenerateur(h, 1, bloc.get()), 0); })) return;
  // Restarts the library's thread that was stopped above.
  appel([p, h] { return (p.LanceTHREAD(h), 0); });
  horloge_.attends(20);
}

void TPUX2::StopGenerateur() {
  if (handle_ == 0) return;
  const TpointsEntreePux p = p_;
  const std::uint32_t h = handle_;
  appel([p, h] { return (p.StopGenerateur(h), 0); });
}
