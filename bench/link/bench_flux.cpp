// Decoding of a full time sweep as it arrives: five inputs of 12000 points,
// 120000 bytes, through the dispatcher into the channels' raw codes.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/channels/model/voie.h"
#include "core/link/flux/flux.h"
#include "core/link/pux/pilote_pux.h"
#include "platform/pux/bibliotheque_pux.h"
#include "sim/transport/boucle_reelle.h"

namespace {

struct CibleBanc : ICibleFlux {
  std::array<std::unique_ptr<Tvoie>, 13> voies;
  std::int32_t NbreCourant = 0;
  TVecteur vecteurTemps;
  bool attente = false;
  CibleBanc() {
    for (int i = 1; i <= 12; ++i) voies[std::size_t(i)] = std::make_unique<Tvoie>(i);
    for (int s = 6; s <= 10; ++s) voies[std::size_t(s)]->active = true;
  }
  Tvoie* voieFlux(int i) override { return i >= 1 && i <= 12 ? voies[std::size_t(i)].get() : nullptr; }
  std::int32_t& refNbreCourant() override { return NbreCourant; }
  std::int32_t points = 12000;
  std::int32_t nbreInter() const override { return points; }
  std::int32_t voiesActives = 5;
  std::int32_t lireNbreVoie() const override { return voiesActives; }
  TVecteur& refVecteurTemps() override { return vecteurTemps; }
  ParametresMega lireParametresMega() const override { return {}; }
  bool synchroBrulon() const override { return false; }
  bool& refAttenteDeltat() override { return attente; }
  bool lireChute() const override { return false; }
  double lireDureeBalayage() const override { return 1; }
};

struct ControleBanc : IControleFlux {
  TetatAcq etat = eaAttenteResul;
  TetatAcq lireEtatAcq() const override { return etat; }
  void fixeEtatAcq(TetatAcq e) override { etat = e; }
  bool premiereAcquisition() const override { return false; }
  double maintenant() override { return 0; }
  double secondesDepuisDebutAcquisition() override { return 0; }
  void razDebutAcquisition() override {}
  void assureTimerAcquisition() override {}
  void relanceTimerAcquisition(int) override {}
  void afficheValeurVoie(int) override {}
  void afficheErreur(const std::string&) override {}
  void relanceBalayage() override {}
  void montreErreurBrulon(bool) override {}
  int lireUnPointSur() const override { return 1; }
  void enregistrePointPoincare() override {}
  void relanceOrdreR() override {}
  void relanceComptageCardiaque() override {}
};

void BM_Decode(benchmark::State& state) {
  CibleBanc cible;
  ControleBanc controle;
  TfluxResultats flux(cible, controle);
  std::vector<std::uint8_t> octets(120000);
  for (std::size_t i = 0; i < octets.size(); ++i) octets[i] = std::uint8_t(i * 131 + 7);
  // The port hands the bytes over in reads of at most 512.
  const std::size_t morceau = 512;
  for (auto _ : state) {
    flux.arme(eaResul);
    for (std::size_t i = 0; i < octets.size(); i += morceau) {
      flux.TriggerAvailBin(octets.data() + i, std::min(morceau, octets.size() - i));
    }
    if (cible.NbreCourant != 12000) state.SkipWithError("sweep not complete");
    benchmark::DoNotOptimize(cible.voies[10]->vecteurCourant.donnees());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(octets.size()));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

// The PUX II's reception at its fastest stream, in real time: the simulated
// maker library streams one input every 10 us (200 000 bytes/s, the
// smallest base period "WPE" takes) for 60000 points; the real driver's
// thread gathers it and queues each block's count to a loop that stands for
// the window's thread, where the real decoder takes the bytes. Counters:
// the rate achieved over the sweep, how late the last point was decoded
// after it was sampled, and the share of the window's thread spent in the
// queued calls. Measured here (2 shared cores): 199 900 bytes/s kept up
// with, the last point decoded under 1 ms after it was sampled, 0.06 % of
// the window's thread; drained all at once, about 28 MB/s (140 times the
// stream) with 1.5 % of the window's thread.
#ifdef VYK2_PUX_SIMULEE
void BM_ReceptionPuxFluxLePlusRapide(benchmark::State& state) {
  ChargementPux chargement;
  auto bibliotheque = TbibliothequePux::charge(VYK2_PUX_SIMULEE, chargement);
  if (!bibliotheque) {
    state.SkipWithError(chargement.message.c_str());
    return;
  }
  CibleBanc cible;
  cible.points = 60000;
  cible.voiesActives = 1;
  for (int s = 7; s <= 10; ++s) cible.voies[std::size_t(s)]->active = false;
  ControleBanc controle;
  TfluxResultats flux(cible, controle);
  sim::BoucleReelle boucle;
  using Horloge = std::chrono::steady_clock;
  Horloge::duration fenetre{};
  long messages = 0;
  std::unique_ptr<TPUX2> pilote;
  pilote = std::make_unique<TPUX2>(bibliotheque->points(), bibliotheque->versionFichier(), boucle,
                                   [&](int n) {
                                     boucle.poste([&, n] {
                                       const auto t0 = Horloge::now();
                                       flux.TriggerAvailBinPux(n);
                                       fenetre += Horloge::now() - t0;
                                       ++messages;
                                     });
                                   });
  if (!pilote->ouvre()) {
    state.SkipWithError("simulated PUX II not opened");
    return;
  }
  flux.PuxActif = true;
  flux.sourcePux = pilote.get();
  constexpr int points = 60000;
  constexpr double dureeBalayageS = points * 10e-6;
  double debit = 0, retard = 0, part = 0, parMessage = 0;
  for (auto _ : state) {
    cible.NbreCourant = 0;
    fenetre = {};
    messages = 0;
    controle.etat = eaAttenteResul;
    pilote->ecrit("WPE 1 60000 10 1 8");
    const bool capacite = state.range(0) != 0;
    if (capacite) {
      // The whole sweep waits in the library first: how fast it drains.
      pilote->ecrit("WGOR");
      const auto tout = Horloge::now() + std::chrono::duration<double>(dureeBalayageS + 0.05);
      boucle.jusqua([&] { return Horloge::now() >= tout; }, 5000);
    }
    pilote->lanceReception(points * 2, 1);
    flux.arme(eaResul);
    const auto debut = Horloge::now();
    if (!capacite) pilote->ecrit("WGOR");
    if (!boucle.jusqua([&] { return cible.NbreCourant >= points; }, 20000)) {
      state.SkipWithError("sweep not received");
      break;
    }
    const double duree = std::chrono::duration<double>(Horloge::now() - debut).count();
    debit = points * 2 / duree;
    retard = capacite ? 0 : duree - dureeBalayageS;
    part = std::chrono::duration<double>(fenetre).count() / duree;
    parMessage = std::chrono::duration<double, std::micro>(fenetre).count() / double(messages);
    pilote->arreteReception(false);
  }
  state.counters["octets_par_s"] = debit;
  state.counters["retard_fin_ms"] = retard * 1000;
  state.counters["part_fenetre_pc"] = part * 100;
  state.counters["us_par_message"] = parMessage;
  state.counters["messages"] = double(messages);
  pilote->ferme();
}
// Arg 0: the stream as it comes; arg 1: the same bytes all waiting at once
// (the reception's own capacity, the headroom over the stream's rate).
BENCHMARK(BM_ReceptionPuxFluxLePlusRapide)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
#endif

}  // namespace
