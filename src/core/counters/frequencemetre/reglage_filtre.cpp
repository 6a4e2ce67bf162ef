/*
 * Labels the filter dialog's inputs and holds its integer bounds, which start from the frequency
 * channel and stay a decade apart within 1..100000 Hz. activer writes the bounds, the log flag and
 * the three slots into the graph and sets AcqFiltre; desactiver only restores AcqTemps.
 */
#include "core/counters/frequencemetre/reglage_filtre.h"

#include <algorithm>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/frequence.h"
#include "core/numbers/nombres.h"
#include "core/numbers/texte.h"

namespace {

constexpr int maxiFiltre = 100000;

// The value is clamped as a 64-bit integer before narrowing, so a very large double cannot
// overflow the int.
int entier(double x) { return int(std::clamp<std::int64_t>(arrondiEntier(x), 1, maxiFiltre)); }

}  // namespace

std::string libelleEntreeFiltre(const std::string& nom, const std::string& signif) {
  const std::size_t n = nbreCaracteres(nom);
  const std::size_t s = nbreCaracteres(signif);
  if (s < n) return nom;
  std::string t = nom + " : ";
  // For example, nom "U1" (2 characters) and a 14-character signif total 16 > 14, so 10 characters
  // of signif plus "..." follow "U1 : ".
  if (n + s > 14) t += std::string(sousTexte(signif, 0, n < 12 ? 12 - n : 0)) + "...";
  else t += signif;
  return t;
}

std::vector<TentreeFiltre> entreesFiltre(const TgrapheVYK& g) {
  std::vector<TentreeFiltre> r;
  for (int s = 6; s <= 10; ++s)
    if (const Tvoie* v = g.voie(s); v && v->active) r.push_back({s, libelleEntreeFiltre(v->nom, v->signif)});
  return r;
}

TreglageFiltre::TreglageFiltre(TgrapheVYK& graphe)
    : entree(graphe.voieFiltreEntree),
      sortie(graphe.voieFiltreSortie),
      phase(graphe.voieFiltrePhase),
      graphe_(graphe) {
  const Tfrequence& f = *graphe.frequence;
  log = f.axeLog;
  // maxi is at least 10, and mini is capped at maxi/10 rounded; maxiF 10000 gives a cap of 1000.
  maxi_ = std::max(entier(f.maxiF), 10);
  mini_ = std::clamp(entier(f.miniF), 1, miniMax());
}

int TreglageFiltre::miniMax() const { return std::max(1, int(arrondiEntier(maxi_ / 10.0))); }

void TreglageFiltre::fixeMini(int hz) { mini_ = std::clamp(hz, 1, miniMax()); }

void TreglageFiltre::fixeMaxi(int hz) { maxi_ = std::clamp(hz, maxiMin(), maxiFiltre); }

void TreglageFiltre::activer() {
  Tfrequence& f = *graphe_.frequence;
  f.miniF = mini_;
  f.maxiF = maxi_;
  f.axeLog = log;
  graphe_.voieFiltreEntree = entree;
  graphe_.voieFiltreSortie = sortie;
  graphe_.voieFiltrePhase = phase;
  graphe_.ModeAcq = AcqFiltre;
}

void TreglageFiltre::desactiver() { graphe_.ModeAcq = AcqTemps; }
