#include "core/acquisition/deconnecte/deconnecte.h"

#include <algorithm>
#include <chrono>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/commandes/lancement.h"
#include "core/link/liaison.h"

namespace {

constexpr double dureeLongue = 600;       // s
constexpr double intervalleLong = 15;     // s

}  // namespace

TenregistrementDeconnecte::TenregistrementDeconnecte(TcontroleAcquisition& controle,
                                                     HorlogeMurale murale)
    : c_(controle), murale_(std::move(murale)) {}

bool TenregistrementDeconnecte::disponible(const TgrapheVYK& g) {
  const TbaseDeTemps& b = *g.baseDeTemps;
  return g.ModeAcq == AcqTemps && g.ModeSynchro == S_clavier && b.comptePreAcq() == 0 &&
         (b.DureeBalayage() > dureeLongue || b.Deltat > intervalleLong);
}

bool TenregistrementDeconnecte::disponible() const {
  return c_.liaison_.BrixoPresent && disponible(c_.graphe_);
}

bool TenregistrementDeconnecte::actif() const { return c_.etat_.modeDeconnecte; }

bool TenregistrementDeconnecte::depuisMenu() {
  TetatAcquisition& e = c_.etat_;
  if (e.modeDeconnecte) {
    c_.timer(false);
    return true;
  }
  if (!disponible()) return false;
  // A sweep being received goes on while the question is asked: "No" must
  // not cost it.
  const bool recoit = e.etatAcq == eaAttenteResul;
  if (!recoit) c_.DebutLectureParametres();
  if (!c_.vue_.questionOuiNon(texteAcq::questionDeconnecte)) {
    if (!recoit) c_.FinLectureParametres();
    return false;
  }
  // The streamed sweep under way stops: the interface records afresh.
  if (recoit) c_.DebutLectureParametres();
  demarre();
  c_.timer(false);
  return true;
}

void TenregistrementDeconnecte::aLaFermeture() {
  TetatAcquisition& e = c_.etat_;
  if (e.modeDeconnecte) {
    // Settings that can no longer fetch it would leave the interface
    // recording for nothing: the mode ends with this run.
    if (!disponible(c_.graphe_)) e.modeDeconnecte = false;
    return;
  }
  // Only a sweep the next start can fetch (on the button, no pre-trigger).
  if (!disponible() || c_.graphe_.baseDeTemps->DureeBalayage() <= dureeLongue) return;
  if (!c_.vue_.questionOuiNon(texteAcq::questionDeconnecte)) return;
  c_.DebutLectureParametres();
  demarre();
  c_.timer(false);
}

void TenregistrementDeconnecte::demarre() {
  TetatAcquisition& e = c_.etat_;
  const TparametresLancement p = c_.graphe_.balayage().instantane();
  const TordresLancement o = c_.declenchement().ordres(p);
  c_.liaison_.ecritBrixo(ordreProgramme(p));
  c_.horloge_.attends(10);
  c_.liaison_.ecritBrixo(o.lance);
  e.DebutAcquisition = c_.horloge_.maintenantMs();
  e.derniereSauvegarde = e.DebutAcquisition;
  e.essaisRecuperation = 0;
  debutMural_ = murale_();
  e.modeDeconnecte = true;
}

void TenregistrementDeconnecte::arrete() {
  c_.etat_.modeDeconnecte = false;
  c_.etat_.recuperation = false;
  c_.AfficheReglage();
}

void TenregistrementDeconnecte::reprend(bool actif) {
  c_.etat_.modeDeconnecte = actif;
  c_.etat_.essaisRecuperation = 0;
}

void TenregistrementDeconnecte::debutLu(TDateHeure debut) {
  TetatAcquisition& e = c_.etat_;
  if (!e.modeDeconnecte) return;
  debutMural_ = debut;
  // The date read now, once: from here on only the monotonic clock counts.
  const double ecartMs =
      std::chrono::duration<double, std::milli>(murale_() - debut).count();
  e.DebutAcquisition = c_.horloge_.maintenantMs() - std::max(0.0, ecartMs);
  e.derniereSauvegarde = e.DebutAcquisition;
}
