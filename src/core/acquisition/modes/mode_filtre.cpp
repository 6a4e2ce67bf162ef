/*
 * Low-frequency filter mode: arming sends the filter sweep order, and each one-second tick reads
 * the filter result and writes the entry, exit, phase and frequency into their channels. In
 * automatic mode a point is recorded through TmodePoint's pointCourant when the combined change
 * since the last point exceeds the set percentage.
 */
#include "core/acquisition/modes/mode_filtre.h"

#include <cmath>

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/link/commandes/requetes.h"
#include "core/link/liaison.h"

TmodeFiltre::TmodeFiltre()
    : TmodePoint(AcqFiltre, {TactionTick::filtre, TactionTick::filtre, TactionTick::filtre,
                             TactionTick::filtre}) {}

void TmodeFiltre::appliqueReglage(TcontexteAcq& c) {
  // The trace is forced to points before the shared point settings are applied.
  c.graphe.Trace = sTrace{trPoint};
  TmodePoint::appliqueReglage(c);
}

void TmodeFiltre::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Filtre basse fr\u00e9quence";
  p.pointParPoint = true;
  p.frequence = true;
}

bool TmodeFiltre::arme(TcontexteAcq& c) {
  c.liaison.ecritBrixo(c.graphe.ordreLanceFiltre());
  c.statut(0, reglage.automatique ? texteAcq::pointAutomatique : texteAcq::pointManuel);
  return true;
}

void TmodeFiltre::action(TcontexteAcq& c, TactionTick a) {
  if (a != TactionTick::filtre || !c.liaison.BrixoPresent) return;
  TgrapheVYK& g = c.graphe;
  const pseudoWord reponse = commandes::lisFiltre(c.liaison);
  // With an unsure reply, the channels and the display stay as they were.
  if (!c.liaison.reponseSure()) return;
  if (!appliqueFiltre(g, commandes::resultatFiltre(reponse, g.deltatFiltre))) return;
  c.vue.afficheValeurs();
  if (reglage.automatique && variationFiltreSuffisante(g, reglage.pourCent)) pointCourant(c);
}

ModeVidage TmodeFiltre::modeVidage() const { return ModeVidage::autre; }

bool appliqueFiltre(TgrapheVYK& g, const commandes::TresultatFiltre& r) {
  if (!r.valide) return false;
  // Entry and exit arrive as codes converted by each channel's ValeurReal; phase and frequency are
  // stored as given, with the frequency in slot 5.
  if (Tvoie* e = g.voie(g.voieFiltreEntree)) e->ValeurCourante = e->ValeurReal(r.codeEntree);
  if (Tvoie* s = g.voie(g.voieFiltreSortie)) s->ValeurCourante = s->ValeurReal(r.codeSortie);
  if (Tvoie* p = g.voie(g.voieFiltrePhase)) p->ValeurCourante = r.phase;
  if (Tvoie* f = g.voie(5)) f->ValeurCourante = r.frequence;
  // The displayed values of all four channels are updated, because variationFiltreSuffisante
  // compares them with the last recorded point.
  for (int s : {5, g.voieFiltreEntree, g.voieFiltreSortie, g.voieFiltrePhase})
    if (Tvoie* v = g.voie(s)) v->valeurAff = v->ValeurCourante;
  return true;
}

bool variationFiltreSuffisante(const TgrapheVYK& g, int pourCent) {
  if (g.NbreAff <= 0) return true;
  const std::size_t dernier = std::size_t(g.NbreAff - 1);
  double somme = 0;
  for (int s : {5, g.voieFiltreEntree, g.voieFiltreSortie, g.voieFiltrePhase}) {
    const Tvoie* v = g.voie(s);
    // Missing channels and channels whose maximum is 0 are skipped, which keeps the division below
    // defined.
    if (!v || v->Fmaxi == 0) continue;
    if (v->valeurAff == valeurAbsente || v->vecteurAff[dernier] == valeurAbsente) continue;
    // Example: Fmaxi 10 and a change of 0.05 add 0.005; times 100 gives 0.5, which is not above a
    // pourCent of 1.
    somme += std::fabs(v->valeurAff - v->vecteurAff[dernier]) / std::fabs(v->Fmaxi);
  }
  // The comparison is strict, so a change exactly equal to pourCent records nothing.
  return 100 * somme > pourCent;
}
