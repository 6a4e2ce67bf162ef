/*
 * Edits the frequency channel, with pux_ choosing the input counts, level codes and labels. Range
 * bounds and level are held locally, clamped on each set, and copied to the channel by activer,
 * while fixeEntree and fixeSeuil write through at once. changeType and desactiver return the stop
 * command instead of sending it, and change_ records changes to the type, the range and the active
 * state.
 */
#include "core/counters/frequencemetre/reglage_frequencemetre.h"

#include <algorithm>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/frequence.h"
#include "core/numbers/nombres.h"

void abscisseApresDesactivation(TgrapheVYK& g, int slot) {
  const Tvoie* v = g.voie(slot);
  // Nothing happens unless the slot's channel exists, is inactive and is the abscissa; slots 6..10
  // are then scanned in order.
  if (!v || v->active || g.voieAbscisse != slot) return;
  for (int s = 6; s <= 10; ++s)
    if (const Tvoie* e = g.voie(s); e && e->active) {
      g.voieAbscisse = indiceVoie(s);
      return;
    }
  g.voieAbscisse = 6;
}

TreglageFrequencemetre::TreglageFrequencemetre(TgrapheVYK& graphe, bool pux)
    : graphe_(graphe), f_(*graphe.frequence), pux_(pux) {
  maxi_ = std::clamp(f_.maxiF, miniMin * 10, maxiMax);
  // maxi is clamped first, so it caps mini; stored values 50000 and 8000 give a maxi of 50000 and
  // a mini capped at 5000.
  mini_ = std::clamp(f_.miniF, miniMin, maxi_ / 10);
  log = f_.axeLog;
  seuil_ = std::clamp(int(f_.seuil), seuilMin(), seuilMax());
  f_.numVoie = std::clamp(int(f_.numVoie), 0, entreeMax());
}

void TreglageFrequencemetre::fixeMini(double hz) {
  mini_ = std::clamp(hz, miniMin, miniMax());
  change_ = true;
}

void TreglageFrequencemetre::fixeMaxi(double hz) {
  maxi_ = std::clamp(hz, maxiMin(), maxiMax);
  change_ = true;
}

bool TreglageFrequencemetre::automatique() const { return f_.FreqEA11; }

std::string TreglageFrequencemetre::changeType(bool automatique) {
  // The stop is built before FreqEA11 changes, so it matches the kind still running.
  const std::string stop = f_.Stop(pux_);
  f_.FreqEA11 = automatique;
  f_.numVoie = std::clamp(int(f_.numVoie), 0, entreeMax());
  change_ = true;
  return stop;
}

// The VYK II has three edge inputs and measures EAD1 alone; the PUX II
// four edge inputs and any of its twelve analog inputs.
int TreglageFrequencemetre::entreeMax() const {
  if (!pux_) return 2;
  return f_.FreqEA11 ? 11 : 3;
}

bool TreglageFrequencemetre::entreeVisible() const { return pux_ || !f_.FreqEA11; }

std::string TreglageFrequencemetre::libelleEntree(int position) const {
  if (pux_ && f_.FreqEA11) return "EA" + std::to_string(position);
  std::string t = "EF" + std::to_string(position);
  // Positions 0..3 map to sockets G..J.
  if (pux_) t += std::string(" prise ") + char('G' + position);
  return t;
}

void TreglageFrequencemetre::fixeEntree(int position) {
  f_.numVoie = std::clamp(position, 0, entreeMax());
}

void TreglageFrequencemetre::fixeSeuil(int code) {
  seuil_ = std::clamp(code, seuilMin(), seuilMax());
  f_.seuil = seuil_;
}

void TreglageFrequencemetre::seuilAZero() { seuil_ = (seuilMin() + seuilMax()) / 2; }

std::string TreglageFrequencemetre::libelleSeuil() const {
  // The code spans -10..+10 V over 4096 steps on the PUX and 256 on the VYK, so the midpoints 2048
  // and 128 that seuilAZero gives are 0 V.
  const double volts = pux_ ? seuil_ * 20.0 / 4096 - 10 : seuil_ * 20.0 / 256 - 10;
  return "Seuil = " + formatNombre(volts, 5) + " V";
}

void TreglageFrequencemetre::activer() {
  if (!f_.active) {
    change_ = true;
    // Slot 5 takes the abscissa only when the channel goes from inactive to active.
    graphe_.voieAbscisse = 5;
  }
  f_.active = true;
  f_.miniF = mini_;
  f_.maxiF = maxi_;
  f_.axeLog = log;
  f_.seuil = seuil_;
  f_.numVoie = std::clamp(int(f_.numVoie), 0, entreeMax());
}

std::string TreglageFrequencemetre::desactiver() {
  std::string stop;
  if (f_.active) {
    change_ = true;
    stop = f_.Stop(pux_);
  }
  f_.active = false;
  return stop;
}

std::string TreglageFrequencemetre::teste(std::uint32_t n, bool repondu, double dtPivane,
                                          std::string& valeur, bool seuilUnHertz) {
  const bool bon = f_.litCompte(n, repondu, dtPivane, seuilUnHertz);
  // When litCompte returns early, ValeurCourante keeps its previous value, and that value is what
  // gets shown.
  f_.valeurAff = f_.ValeurCourante;
  valeur = f_.AffVoltmetre();
  return bon ? std::string() : std::string(f_.texteSansSignal());
}
