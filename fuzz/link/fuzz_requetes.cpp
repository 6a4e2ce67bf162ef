// The query primitives against an interface whose answers come late, short
// or not at all (each delay and length from the input, within the link's
// contract: no more bytes than asked, within 2 s): every query ends within
// its budgets, and an answer the link calls sure is made of the bytes sent
// for that very command, never another's. The filter result is computed
// from any 10 bytes without a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <utility>

#include "core/numbers/nombres.h"
#include "core/link/commandes/requetes.h"
#include "core/link/liaison.h"
#include "vue_muette.h"
#include "sim/transport/horloge_simulee.h"

namespace {

// Every command written is answered by bytes all equal to its number, after
// the delay and with the length the script gives.
class PortScripte : public IPortSerie {
public:
  PortScripte(sim::HorlogeSimulee& h, const std::uint8_t* script, std::size_t n)
      : h_(h), script_(script), reste_(n) {
    source_ = h_.ajouteSource({[this] { return a_venir_.empty() ? std::numeric_limits<double>::infinity()
                                                                : a_venir_.front().first; },
                               [this](double t) { livre(t); }});
  }
  ~PortScripte() override { h_.retireSource(source_); }
  int attendus = 0;     // bytes the next command expects
  int commandes = 0;    // commands written so far
  bool existe(int) override { return true; }
  ResultatOuverture ouvre(int) override {
    ouvert_ = true;
    return ResultatOuverture::ouvert;
  }
  void ferme() override { ouvert_ = false; }
  bool estOuvert() const override { return ouvert_; }
  bool fixeVitesse(int) override { return true; }
  bool ecrit(const std::uint8_t*, std::size_t) override {
    const auto numero = std::uint8_t(++commandes);
    double delai = 0;
    int longueur = attendus;
    if (reste_ >= 2) {
      delai = std::min(1990.0, script_[0] * 8.0);
      longueur = script_[1] % (attendus + 1);
      script_ += 2;
      reste_ -= 2;
    }
    double t = h_.maintenantMs() + delai;
    // The interface answers in order.
    if (!a_venir_.empty()) t = std::max(t, a_venir_.back().first);
    for (int i = 0; i < longueur; ++i) a_venir_.emplace_back(t, numero);
    return true;
  }
  std::size_t disponibles() override { return entree_.size(); }
  std::size_t lit(std::uint8_t* d, std::size_t max) override {
    std::size_t n = 0;
    while (n < max && !entree_.empty()) {
      d[n++] = entree_.front();
      entree_.pop_front();
    }
    return n;
  }
  void videEntree() override { entree_.clear(); }
  bool sortieVide() override { return true; }
  void surDonnees(std::function<void()> r) override { donnees_ = std::move(r); }
  void surPerte(std::function<void()>) override {}

private:
  void livre(double t) {
    bool recu = false;
    while (!a_venir_.empty() && a_venir_.front().first <= t) {
      entree_.push_back(a_venir_.front().second);
      a_venir_.pop_front();
      recu = true;
    }
    if (recu && donnees_) donnees_();
  }
  sim::HorlogeSimulee& h_;
  const std::uint8_t* script_;
  std::size_t reste_;
  int source_ = 0;
  bool ouvert_ = false;
  std::deque<std::pair<double, std::uint8_t>> a_venir_;
  std::deque<std::uint8_t> entree_;
  std::function<void()> donnees_;
};

void verifieFiltre(const pseudoWord& p, double deltatUs) {
  const commandes::TresultatFiltre r = commandes::resultatFiltre(p, deltatUs);
  if (r.valide) {
    if (!(r.frequence > 0) || !std::isfinite(r.frequence)) std::abort();
    if (r.phase != valeurAbsente && !std::isfinite(r.phase)) std::abort();
  } else if (r.frequence != valeurAbsente) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The filter result of any 10 bytes.
  pseudoWord brut;
  std::memcpy(brut.octets.data(), data, std::min<std::size_t>(size, 10));
  verifieFiltre(brut, 1 + data[0] * 7.0);
  verifieFiltre(brut, 0);

  const std::size_t nOps = std::min<std::size_t>(data[0] % 48 + 1, size - 1);
  const std::uint8_t* ops = data + 1;
  sim::HorlogeSimulee horloge;
  PortScripte port(horloge, data + 1 + nOps, size - 1 - nOps);
  VueMuette vue;
  TLiaison liaison(port, horloge, vue);
  port.ouvre(1);
  liaison.BrixoPresent = true;

  for (std::size_t i = 0; i < nOps; ++i) {
    const std::uint8_t op = ops[i];
    const int param = op >> 4;
    int n = 0, ticks = 0;
    std::string ordre;
    switch (op % 9) {
      case 0: n = 1, ticks = 5, ordre = "WEBIT 1"; break;
      case 1: n = 2, ticks = 5, ordre = "WLPOSITION"; break;
      case 2: n = 2, ticks = 5, ordre = "WEA 3"; break;
      case 3: n = 4, ticks = 10, ordre = "WPER 1"; break;
      case 4: n = 1 + param % 12, ticks = 1 + param % 10, ordre = "WX"; break;
      case 5: n = 6, ticks = commandes::ticksReco; break;
      case 6: n = commandes::octetsFiltre, ticks = commandes::ticksFiltre; break;
      case 7: {
        const double t0 = horloge.maintenantMs();
        liaison.arreteEtVide();
        if (horloge.maintenantMs() - t0 > 2000 + 5000 + 100) std::abort();
        continue;
      }
      default:
        horloge.attends(param * 50.0);
        continue;
    }
    port.attendus = n;
    const pseudoWord avant = liaison.ValeurMot;
    const int commandesAvant = port.commandes;
    const double t0 = horloge.maintenantMs();
    switch (op % 9) {
      case 0: liaison.getByte(ordre); break;
      case 1: liaison.getWord(ordre); break;
      case 2: liaison.getInt(ordre); break;
      case 3: liaison.getLongWord(ordre); break;
      case 4: liaison.requete(ordre, n, ticks); break;
      case 5: commandes::lisReconnaissance(liaison); break;
      default: verifieFiltre(commandes::lisFiltre(liaison), 20); break;
    }
    const double duree = horloge.maintenantMs() - t0;
    // Earlier answers (its budget), the quiet line (9 ticks), its own budget.
    if (duree > 2 * ticks * dureeTickMs + 9 * dureeTickMs + 30) std::abort();
    if (liaison.indexOctet < 0 || liaison.indexOctet > n) std::abort();
    for (std::size_t k = std::size_t(n); k < avant.octets.size(); ++k)
      if (liaison.ValeurMot.octets[k] != avant.octets[k]) std::abort();
    if (liaison.reponseSure()) {
      if (liaison.indexOctet != n || port.commandes != commandesAvant + 1) std::abort();
      for (int k = 0; k < n; ++k)
        if (liaison.ValeurMot.octets[std::size_t(k)] != std::uint8_t(port.commandes)) std::abort();
    }
  }
  return 0;
}
