// Start-up detection of the interface over a real pseudo-terminal: the link's
// own waits (WRESET and WBAUDS, 500 ms each) make about 1 s; the goal is to
// reach "Brixo VYK II présente" within 1.3 s with the interface on COM1. The
// program's Qt port cannot be linked here, so a plain POSIX port stands in.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/link/liaison.h"
#include "sim/transport/vue_liaison_muette.h"
#include "sim/pty/pty_sim.h"

namespace {

// One object serves as both the port and the clock, so TLiaison receives it twice.
class PortPosix : public IPortSerie, public IHorloge {
public:
  explicit PortPosix(std::string dossier) : dossier_(std::move(dossier)) {}
  ~PortPosix() override { ferme(); }

  // Only a character device at dossier/COMn counts, so a regular file of that name does not.
  bool existe(int n) override {
    struct stat st {};
    return ::stat(chemin(n).c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  }
  ResultatOuverture ouvre(int n) override {
    ferme();
    // Non-blocking, so a read never stalls. The raw mode set next passes bytes through with no
    // line editing or echo.
    fd_ = ::open(chemin(n).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A missing path is reported as absent, and any other failure as an error.
    if (fd_ < 0) return errno == ENOENT ? ResultatOuverture::absent : ResultatOuverture::erreur;
    termios t{};
    ::tcgetattr(fd_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd_, TCSANOW, &t);
    return ResultatOuverture::ouvert;
  }
  void ferme() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    entree_.clear();
  }
  bool estOuvert() const override { return fd_ >= 0; }
  // The speed is ignored and success is always reported.
  bool fixeVitesse(int) override { return true; }
  bool ecrit(const std::uint8_t* o, std::size_t n) override {
    return fd_ >= 0 && ::write(fd_, o, n) == ssize_t(n);
  }
  // Only bytes already pulled in by pompe are counted. Nothing is read from the descriptor here.
  std::size_t disponibles() override { return entree_.size(); }
  std::size_t lit(std::uint8_t* dest, std::size_t max) override {
    const std::size_t n = std::min(max, entree_.size());
    std::copy_n(entree_.begin(), n, dest);
    entree_.erase(entree_.begin(), entree_.begin() + long(n));
    return n;
  }
  void videEntree() override { entree_.clear(); }
  // Written bytes are taken as already sent.
  bool sortieVide() override { return true; }
  void surDonnees(std::function<void()> r) override { surDonnees_ = std::move(r); }
  void surPerte(std::function<void()>) override {}

  // The steady clock is monotonic, so the link's waits do not move with wall-clock changes.
  double maintenantMs() override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // With no port open, pompe only sleeps. Otherwise it waits up to ms, rounded up (0.2 becomes 1),
  // reads at most 256 bytes once, and then calls the data callback. It can therefore return early
  // as soon as input arrives.
  void pompe(double ms) override {
    if (fd_ < 0) {
      if (ms > 0) ::usleep(useconds_t(ms * 1000));
      return;
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms > 0 ? int(ms + 0.999) : 0) <= 0) return;
    std::uint8_t tampon[256];
    const ssize_t n = ::read(fd_, tampon, sizeof tampon);
    if (n <= 0) return;
    entree_.insert(entree_.end(), tampon, tampon + n);
    if (surDonnees_) surDonnees_();
  }

private:
  std::string chemin(int n) const { return dossier_ + "/COM" + std::to_string(n); }
  std::string dossier_;
  int fd_ = -1;
  std::vector<std::uint8_t> entree_;
  std::function<void()> surDonnees_;
};

void BM_DetectionSurCom1(benchmark::State& state) {
  char modele[] = "/tmp/vyk2-bench-ports-XXXXXX";
  const std::string dossier = ::mkdtemp(modele);
  {
    // The simulated interface is scoped so that it is gone before the folder is removed.
    sim::PtySim interface(1, dossier);
    for (auto _ : state) {
      PortPosix port(dossier);
      sim::VueLiaisonMuette vue;
      vue.reponseOuiNon = false;
      TLiaison liaison(port, port, vue);  // indexVitesse 1, the default
      const bool trouve = liaison.detecteInterface();
      if (!trouve || vue.statut != "Brixo VYK II présente") state.SkipWithError("not found");
      // Stopping the interface is left out of the timing, yet it runs every round so that each
      // detection starts from a reset interface.
      state.PauseTiming();
      liaison.arretInterface();  // the next round starts on a reset interface
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dossier);
}
// There are only three rounds, since each detection lasts about a second.
BENCHMARK(BM_DetectionSurCom1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Scan50PortsAbsents(benchmark::State& state) {
  char modele[] = "/tmp/vyk2-bench-ports-XXXXXX";
  // The folder stays empty, so every COMn fails existe, and this times a scan that finds nothing.
  const std::string dossier = ::mkdtemp(modele);
  for (auto _ : state) {
    PortPosix port(dossier);
    sim::VueLiaisonMuette vue;
    vue.reponseOuiNon = false;
    TLiaison liaison(port, port, vue);
    benchmark::DoNotOptimize(liaison.detecteInterface());
  }
  std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_Scan50PortsAbsents)->Unit(benchmark::kMicrosecond);

}  // namespace
