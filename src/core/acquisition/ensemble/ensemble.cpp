/*
 * Owns the channels of the twelve slots and keeps the recording consistent with the acquisition
 * mode. The constructor creates every channel into Fvoies and places it in its slot, then the
 * inner Tliens presents the set to the time base, the launch and the stream decoders through three
 * interfaces. CourantVersAff turns received codes into shown values, setOrigineTemps places time
 * zero on the trigger, and the trigger functions choose the slot and convert its threshold between
 * codes and units. verifieVoiesActives settles the trigger slot before the per-mode activity,
 * abscissa and curve counts.
 */
#include "core/acquisition/ensemble/ensemble.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/clavier/entree_clavier.h"
#include "core/numbers/nombres.h"
#include "core/counters/frequence/brulon.h"
#include "core/counters/frequence/frequence.h"
#include "core/counters/pivane/pivane.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "core/link/commandes/commandes.h"
#include "core/link/flux/cible_flux.h"
#include "core/outputs/pwm/sortie_pwm.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {

constexpr int premiereEntree = 6;
constexpr int derniereEntree = 10;
constexpr int entreeSynchroVYK = 11;

// Ownership goes to the vector, and the returned raw pointer stays valid while the vector holds
// it, because moving a unique_ptr leaves the object where it is.
template <class T, class... A>
T* cree(std::vector<std::unique_ptr<Tvoie>>& proprietaires, A&&... args) {
  auto p = std::make_unique<T>(std::forward<A>(args)...);
  T* brut = p.get();
  proprietaires.push_back(std::move(p));
  return brut;
}

}  // namespace

// ---------------------------------------------------------------------------
// Seams: the set as the time base, the launch and the decoders see it

class TgrapheVYK::Tliens : public IensembleBalayage, public IsourceLancement, public ICibleFlux {
 public:
  // Holds a reference to its set; it lives in the set's own Fliens, so it never outlives it.
  explicit Tliens(TgrapheVYK& g) : g_(g) {}
  // --- IensembleBalayage ---
  TModeAcq modeAcquisition() const override { return g_.ModeAcq; }
  TModeSynchro modeDeclenchement() const override { return g_.ModeSynchro; }
  // The count the time base edits and the decoders fill.
  std::int32_t nbreInter() const override { return g_.nbreInter(); }
  void fixeNbreInter(std::int32_t n) override { g_.fixeNbreInter(n); }
  std::int32_t nbreVoie() const override { return g_.NbreVoie; }
  // VerifSynchro may swap the channels of slots 6..10, so the inputs are counted after it.
  void verifieSynchroEtCompte() override {
    g_.VerifSynchro();
    g_.NbreVoie = g_.compteEntreesActives();
  }
  std::vector<int> entreesActives() const override { return g_.entreesActives(); }
  int freqMega() const override { return g_.FreqMega; }
  // Any value other than 2 is stored as 1.
  void fixeFreqMega(int f) override { g_.FreqMega = f == 2 ? 2 : 1; }
  void fixeCoeffInterp(double c) override { g_.CoeffInterp = c; }
  // --- IsourceLancement ---
  TparametresLancement parametresLancement() const override;
  // --- ICibleFlux ---
  Tvoie* voieFlux(int s) override { return g_.voie(s); }
  std::int32_t& refNbreCourant() override { return g_.NbreCourant; }
  std::int32_t lireNbreVoie() const override { return g_.NbreVoie; }
  TVecteur& refVecteurTemps() override { return g_.vecteurTemps; }
  ParametresMega lireParametresMega() const override {
    return {g_.blocMega, g_.nbreBlocMega, g_.FreqMega};
  }
  bool synchroBrulon() const override { return g_.ModeSynchro == s_brulon; }
  // A reference, so the decoders write the echo module's waiting flag directly.
  bool& refAttenteDeltat() override { return g_.brulon->AttenteDeltat; }
  bool lireChute() const override { return g_.pivane->Fchute; }
  double lireDureeBalayage() const override { return g_.baseDeTemps->DureeBalayage(); }

 private:
  TgrapheVYK& g_;
};

TparametresLancement TgrapheVYK::Tliens::parametresLancement() const {
  TparametresLancement p;
  p.front = g_.FrontSynchro;
  p.montant = g_.montant;
  p.seuil = g_.seuilSynchro;
  p.modeSeuil = g_.modeSeuilSynchroVYK2;
  p.pux = g_.PuxActif;
  // Without the PUX option this is always input 11.
  p.entreeSynchro = g_.numeroSynchro();
  p.frontEcho = g_.brulon->EFi;
  p.sortieEmetteur = g_.brulon->SBi;
  const TsortieAnalogique& sa = *g_.sortieAnalogique;
  p.nerf.sortie = sa.SAi;
  p.nerf.niveau = sa.FinSortie[0];
  p.nerf.nbrePulse = sa.nbrePulse;
  p.nerf.largeurPulse = sa.largeurPulse;
  p.nerf.distancePulse = sa.distancePulse;
  p.nerf.debutPulse = sa.debutPulse;
  p.nerf.base32Micro = sa.Base32Micro;
  p.nbreInter = g_.nbreInter();
  p.nbreVoie = g_.NbreVoie;
  return p;
}

// Fliens is built in the initializer list because the time base, created next, is handed
// Fliens.get().
TgrapheVYK::TgrapheVYK() : uniteVolt("V"), Fliens(std::make_unique<Tliens>(*this)) {
  ListeRepere.clear();
  pivane = cree<Tpivane>(Fvoies);
  DeltaSpiro = 1.0;
  baseDeTemps = cree<TbaseDeTemps>(Fvoies, Fliens.get());
  brulon = cree<Tbrulon>(Fvoies);
  frequence = cree<Tfrequence>(Fvoies);
  sortieAnalogique = cree<TsortieAnalogique>(Fvoies);
  voieCalculee = cree<TvoieCalculee>(Fvoies);
  sortiePWM = cree<TsortiePWM>(Fvoies);
  entreeClavier = cree<TentreeClavier>(Fvoies);
  voieBrixo[1] = baseDeTemps;
  voieBrixo[2] = sortieAnalogique;
  voieBrixo[3] = entreeClavier;
  voieBrixo[4] = pivane;
  voieBrixo[5] = frequence;
  voieBrixo[11] = voieCalculee;
  voieBrixo[12] = brulon;
  for (int i = premiereEntree; i <= derniereEntree; ++i) {
    // Slots 6..10 start as channels V1..V5 in volts, constructed with their slot number.
    Tvoie* c = cree<Tvoie>(Fvoies, "V" + std::to_string(i - 5), "V", "", i);
    c->setMinMax();
    voieBrixo[std::size_t(i)] = c;
  }
  // Slot 6 starts on input 10 and slot 7 on input 11, the number that entreeSynchroVYK also uses.
  voieBrixo[6]->FnumBrixo = 10;
  voieBrixo[6]->active = true;
  voieBrixo[7]->FnumBrixo = 11;
  voieBrixo[7]->active = true;
  for (Tvoie* c : voieBrixo)
    if (c && c->couleur == clWindow) c->couleur = clActiveCaption;
  if (sortiePWM->couleur == clWindow) sortiePWM->couleur = clActiveCaption;
  // The computed channel can read only slots 1..10; slots 11 (itself) and 12 give null.
  voieCalculee->voieDuSlot = [this](int s) -> Tvoie* { return s <= 10 ? voie(s) : nullptr; };

  voieAbscisse = 1;
  Trace = sTrace{trLigne};
  avecGrille = false;
  courbesSeparees = false;
  avecAxeVertical = true;
  monocoup = true;
  FrontSynchro = '1';
  montant = true;
  ModeAcq = AcqTemps;
  seuilSynchro = 128;
  ModeSynchro = S_clavier;
  pivane->active = false;
  FvoieSynchro = 6;
  deltaBouge = 2;
  deltatFiltre = 20;
  voieFiltreEntree = 6;
  voieFiltreSortie = 7;
  voieFiltrePhase = 8;
  noirEtBlanc = false;
  impression = false;

  // Start values: 128 points over 1 s.
  baseDeTemps->Deltat = 1.0 / 128;
  baseDeTemps->fixeDureeBalayage(1);
  fixeNbreInter(128);
  // Created last, once the time base has its interval, its duration and the point count.
  Freglage = std::make_unique<TreglageBalayage>(*Fliens, *baseDeTemps, *Fliens);
}

TgrapheVYK::~TgrapheVYK() = default;

ICibleFlux& TgrapheVYK::cibleFlux() { return *Fliens; }

// ---------------------------------------------------------------------------
// Conversion of the received points

void TgrapheVYK::CourantVersAff() {
  const std::int32_t n =
      std::clamp<std::int32_t>(NbreCourant, 0, static_cast<std::int32_t>(tailleVecteur));
  // The counter copies its values into the time base's shown vector before the inputs are
  // converted.
  if (pivane->active) pivane->recopieM(n, baseDeTemps->vecteurAff);
  convertitEntrees();
  // Runs after convertitEntrees, so the slots it reads through voieDuSlot already hold this
  // sweep's values.
  if (voieCalculee->active) voieCalculee->recopieC(n);
  // Set last: NbreCourant clamped to the vectors, e.g. 70000 received becomes tailleVecteur.
  NbreAff = n;
}

// ---------------------------------------------------------------------------
// Time origin

void TgrapheVYK::setOrigineTemps() {
  const std::int32_t P = baseDeTemps->comptePreAcq();
  const double S = seuilSynchroReal();
  Tvoie* synchro = voie(FvoieSynchro);
  if (!synchro) return;
  const TVecteur& v = synchro->vecteurAff;
  const double delta = baseDeTemps->Deltat;
  double* t = baseDeTemps->vecteurAff.data();
  // With P pre-trigger points, time is counted from the trigger index i: with i = 50 and an
  // interval of 0.01 s, point 0 is at -0.5 s.
  if (P > 0) {
    const std::int32_t fin = std::min<std::int32_t>(P, static_cast<std::int32_t>(tailleVecteur) - 1);
    // The interface keeps exactly P points before its trigger, so the
    // trigger is at point P. On the threshold, the crossing the data show
    // nearest to it is taken (the slow type declares its trigger a few
    // points late); never the first crossing of the record, which on a
    // repetitive signal is a period or more too early.
    std::int32_t i = fin;
    if (ModeSynchro == S_seuil) {
      const std::int32_t n = std::clamp<std::int32_t>(NbreAff, 0, static_cast<std::int32_t>(tailleVecteur));
      auto croise = [&](std::int32_t k) {
        // Needs a previous point inside the shown data, so index 0 and indices at or past NbreAff
        // never count as crossings.
        if (k < 1 || k >= n) return false;
        const double a = v[std::size_t(k - 1)], b = v[std::size_t(k)];
        return montant ? a < S && b >= S : a > S && b <= S;
      };
      // Searches outward from fin: d = 0 checks fin, d = 1 checks fin-1 then fin+1, d = 2 checks
      // fin-2 then fin+2, and beyond that only earlier points; with no crossing i stays at fin.
      for (std::int32_t d = 0; d <= fin; ++d) {
        if (croise(fin - d)) {
          i = fin - d;
          break;
        }
        if (d <= 2 && croise(fin + d)) {
          i = fin + d;
          break;
        }
      }
    }
    for (std::size_t j = 0; j < tailleVecteur; ++j)
      t[j] = (static_cast<double>(j) - i) * delta;
    return;
  }
  // Without pre-trigger points, only a threshold trigger set near zero (under 0.2 in the channel's
  // unit) moves the origin.
  if (ModeSynchro != S_seuil || !(std::fabs(S) < 0.2)) return;
  const double dv = v[1] - v[0];
  if (dv == 0) return;
  // Where the line through the first two points meets zero: t0 = 0, t1 = 0.01, v0 = 0.05, v1 =
  // 0.15 give c = -0.005.
  const double c = t[0] - (t[1] - t[0]) * v[0] / dv;
  // Only a crossing before the first point and within three intervals is applied; the example
  // above shifts every time by +0.005 s.
  if (!std::isfinite(c) || c > 0 || std::fabs(c) > 3 * delta) return;
  for (std::size_t j = 0; j < tailleVecteur; ++j) t[j] -= c;
}

// ---------------------------------------------------------------------------
// Trigger slot and threshold

bool TgrapheVYK::synchroValide(indiceVoie s) const {
  const Tvoie* c = voie(s);
  if (!c || !c->active) return false;
  // With the PUX option any channel with a non-negative input number can trigger; otherwise only
  // one on input 11.
  return PuxActif ? c->FnumBrixo >= 0 : c->FnumBrixo == entreeSynchroVYK;
}

indiceVoie TgrapheVYK::lireVoieSynchro() {
  // Outside a threshold trigger in the time or 1 MHz sweep the stored slot is returned untouched.
  if (!(ModeSynchro == S_seuil && (ModeAcq == AcqTemps || ModeAcq == AcqUnMega)))
    return FvoieSynchro;
  if (synchroValide(FvoieSynchro)) return FvoieSynchro;
  if (ModeAcq == AcqUnMega) {
    // The 1 MHz sweep's trigger is forced onto slot 6, which is put on input 11 and switched on.
    FvoieSynchro = 6;
    voieBrixo[6]->FnumBrixo = entreeSynchroVYK;
    voieBrixo[6]->active = true;
  }
  for (int s = premiereEntree; s <= derniereEntree; ++s)
    if (synchroValide(s)) FvoieSynchro = s;
  if (synchroValide(FvoieSynchro)) return FvoieSynchro;
  int s = premiereEntree;
  while (s < derniereEntree && voieBrixo[std::size_t(s)]->active) ++s;
  if (!PuxActif) voieBrixo[std::size_t(s)]->FnumBrixo = entreeSynchroVYK;
  voieBrixo[std::size_t(s)]->active = true;
  FvoieSynchro = s;
  return FvoieSynchro;
}

void TgrapheVYK::fixeVoieSynchro(indiceVoie s) {
  if (!PuxActif || s < premiereEntree || s > derniereEntree) return;
  FvoieSynchro = s;
  voieBrixo[std::size_t(s)]->active = true;
}

int TgrapheVYK::numeroSynchro() const {
  if (!PuxActif) return entreeSynchroVYK;
  const Tvoie* c = voie(FvoieSynchro);
  return c ? c->FnumBrixo : entreeSynchroVYK;
}

double TgrapheVYK::seuilSynchroReal() { return seuilSynchroReal(seuilSynchro); }

double TgrapheVYK::seuilSynchroReal(std::int32_t code) {
  const indiceVoie t = lireVoieSynchro();
  // A trigger slot outside the inputs gives a threshold of 0.
  if (t < premiereEntree || t > derniereEntree) return 0;
  const Tvoie& c = *voieBrixo[std::size_t(t)];
  const double etendue = c.ValeurReal(32767) - c.ValeurReal(-32767);
  // The code is centred on 2048 over 4096 steps with PUX, on 128 over 256 otherwise: a span of 20
  // V with ValeurReal(0) = 0 and code 192 gives 20 × 64 / 256 = 5 V.
  if (PuxActif) return etendue * (code - 2048) / 4096 + c.ValeurReal(0);
  return etendue * (code - 128) / 256 + c.ValeurReal(0);
}

void TgrapheVYK::setSeuilSynchro(double x) { seuilSynchro = codeSeuilSynchro(x); }

std::int32_t TgrapheVYK::codeSeuilSynchro(double x) {
  const indiceVoie t = lireVoieSynchro();
  if (t < premiereEntree || t > derniereEntree) return seuilSynchro;
  const Tvoie& c = *voieBrixo[std::size_t(t)];
  const double etendue = c.ValeurReal(32767) - c.ValeurReal(-32767);
  const double echelle = PuxActif ? 4096 : 256;
  // A flat or failing conversion gives no level to aim at.
  const double q = (x - c.ValeurReal(0)) * echelle / etendue;
  if (std::isnan(q)) return seuilSynchro;
  // The bound on r keeps the sum within range before the final clamp, which restricts the code to
  // 96..4000 with PUX, 5..250 otherwise; 5 V on the 20 V span gives 5 × 256 / 20 = 64, so 192.
  const std::int64_t r = std::clamp<std::int64_t>(arrondiEntier(q), -100000, 100000);
  if (PuxActif) return static_cast<std::int32_t>(std::clamp<std::int64_t>(r + 2048, 96, 4000));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(r + 128, 5, 250));
}

void TgrapheVYK::VerifSynchro() {
  if (ModeAcq != AcqTemps || ModeSynchro != S_seuil) return;
  if (FvoieSynchro < 7 || FvoieSynchro > derniereEntree) return;
  const indiceVoie ancienne = FvoieSynchro;
  // The channel objects trade places, so the trigger channel becomes slot 6, the first input of
  // the sweep, and the former slot 6 takes its old slot.
  std::swap(voieBrixo[std::size_t(ancienne)], voieBrixo[6]);
  FvoieSynchro = 6;
  voieBrixo[6]->active = true;
}

bool TgrapheVYK::VerifBrulon() {
  if (ModeAcq != AcqTemps || !brulon->active) return false;
  // The echo module's trigger is set whenever it is active in the time sweep.
  ModeSynchro = s_brulon;
  for (int s = premiereEntree; s <= derniereEntree; ++s) {
    const Tvoie* c = voieBrixo[std::size_t(s)];
    if (c->active && c->FnumBrixo == brulon->EAi) return false;
  }
  // True only when no active input was on the echo input; slot 6 then takes it, losing its own
  // input number.
  voieBrixo[6]->active = true;
  voieBrixo[6]->FnumBrixo = brulon->EAi;
  return true;
}

// ---------------------------------------------------------------------------
// Active channels and the mode

void TgrapheVYK::verifieVoiesActives() {
  // The trigger slot is found first, so that its input goes first in the
  // sweep from the first one on.
  lireVoieSynchro();
  VerifSynchro();
  if (brulon->active) VerifBrulon();

  auto actif = [this](int s) -> bool& { return voieBrixo[std::size_t(s)]->active; };
  actif(2) = ModeAcq == AcqSortieAna;
  // The time base is a curve only in the time, 1 MHz and cardiac sweeps.
  actif(1) = ModeAcq == AcqTemps || ModeAcq == AcqUnMega || ModeAcq == AcqCardiaque;
  actif(3) = ModeAcq == AcqClavier;
  // The encoder is read point by point in the keyboard mode too.
  const bool codeur = ModeAcq == AcqClavier && pivane->isCodeurInc;
  if (ModeAcq != AcqPoint && ModeAcq != AcqPivane && !codeur) pivane->active = false;
  if (ModeAcq != AcqTemps) ListeRepere.clear();

  switch (ModeAcq) {
    case AcqClavier:
      if (voieAbscisse == 1 || voieAbscisse == 2) voieAbscisse = 3;
      break;
    case AcqTemps:
      if (voieAbscisse == 2 || voieAbscisse == 3 || voieAbscisse == 5) voieAbscisse = 1;
      frequence->active = false;
      if (brulon->active) ModeSynchro = s_brulon;
      break;
    case AcqPoint:
      if (voieAbscisse >= 1 && voieAbscisse <= 4) voieAbscisse = 6;
      break;
    case AcqPivane: {
      // Everything but the time base is switched off, then the counter alone switched on.
      for (int s = 2; s <= slotDernier; ++s) actif(s) = false;
      pivane->active = true;
      // The time range of the fork's recording.
      TbaseDeTemps& t = *baseDeTemps;
      if (!t.active) {
        t.active = true;
        t.Fmini = 0;
        // A fresh time range: 1 s for a fall, dureeArretPivane with automatic stop, 10 s
        // otherwise.
        t.Fmaxi = pivane->Fchute ? 1 : pivane->ArretAuto ? dureeArretPivane : 10;
      }
      if (t.Fmini < 0) t.Fmini = 0;
      // A maximum outside 0.2..60 s is brought back to 1 s.
      if (t.Fmaxi < 0.2 || t.Fmaxi > 60) t.Fmaxi = 1;
      voieAbscisse = 1;
      break;
    }
    case AcqSortieAna:
      voieAbscisse = 2;
      break;
    case AcqUnMega:
      voieAbscisse = 1;
      actif(5) = false;
      // Slot 7 goes on input 10 and slot 6 on the trigger input; of the other slots only the time
      // base stays active.
      voieBrixo[7]->FnumBrixo = 10;
      voieBrixo[6]->FnumBrixo = numeroSynchro();
      for (int s : {2, 3, 4, 5, 8, 9, 10, 11, 12}) actif(s) = false;
      actif(1) = true;
      actif(6) = true;
      break;
    case AcqCardiaque:
      voieAbscisse = 1;
      // Only the beats are recorded, as the heart rate's curve: an input
      // left active would show a value never read again and draw a curve
      // of another recording.
      for (int s = 6; s <= 10; ++s) actif(s) = false;
      actif(5) = true;
      break;
    case AcqFiltre:
      // The filter's input, output and phase slots plus the frequency slot, each only when it
      // exists.
      for (int s : {voieFiltreEntree, voieFiltreSortie, voieFiltrePhase, 5})
        if (voie(s)) actif(s) = true;
      if (Tvoie* p = voie(voieFiltrePhase)) p->AvecCapteur = true;
      voieAbscisse = 5;
      break;
  }

  if (!voie(voieAbscisse) || !voie(voieAbscisse)->active) {
    int s = 1;
    while (s <= derniereEntree && !actif(s)) ++s;
    if (s > derniereEntree) {
      actif(1) = true;
      s = 1;
    }
    voieAbscisse = s;
  }

  NbreVoie = 0;
  NbreCourbe = 0;
  if (ModeAcq == AcqUnMega) {
    actif(6) = true;
    NbreVoie = actif(7) ? 2 : 1;
    NbreCourbe = NbreVoie;
  } else {
    // Every active slot 2..10 other than the abscissa is a curve; only slots 6..10 count as sweep
    // inputs.
    for (int s = 2; s <= derniereEntree; ++s) {
      if (!actif(s)) continue;
      if (s != voieAbscisse) ++NbreCourbe;
      if (s >= premiereEntree) ++NbreVoie;
    }
  }
  // A time sweep whose single input was the abscissa draws that input against time instead.
  if (ModeAcq == AcqTemps && NbreCourbe == 0 && NbreVoie == 1) {
    voieAbscisse = 1;
    NbreCourbe = 1;
  }
  if (NbreCourbe == 0) {
    // With still no curve, slot 6 is switched on, or slot 7 when slot 6 is the abscissa.
    actif(voieAbscisse == 6 ? 7 : 6) = true;
    NbreCourbe = 1;
    ++NbreVoie;
  }
  // The computed channel adds a curve but no sweep input.
  if (voieCalculee->active) ++NbreCourbe;
}

// ---------------------------------------------------------------------------
// Pages, sorting, filter mode, period

void TgrapheVYK::SauvePage() {
  // Pages are kept only with remanence on.
  if (remanence) gardePage(voieAbscisse);
}

std::string TgrapheVYK::ordreLanceFiltre() const {
  const Tvoie* e = voie(voieFiltreEntree);
  const Tvoie* s = voie(voieFiltreSortie);
  // A missing slot is sent as input 0.
  return commandes::WPEFiltre(deltatFiltre, e ? e->FnumBrixo : 0, s ? s->FnumBrixo : 0);
}

