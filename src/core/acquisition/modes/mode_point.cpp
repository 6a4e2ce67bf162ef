/*
 * Point-by-point mode: each tick refreshes the live values and, in automatic mode, records a point
 * once they have changed enough. " Acquisition " records the current point or, with the edge
 * setting, starts a capture in which the interface streams readings at each edge of the chosen
 * input and pointSurFront stores them. capture_ decides how ticks, buttons and stop behave;
 * arreteCapture ends a capture for both stop and suspend.
 */
#include "core/acquisition/modes/mode_point.h"

#include <algorithm>
#include <vector>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/saisie/point_courant.h"
#include "core/base/horloge.h"
#include "core/base/minuterie.h"
#include "core/link/commandes/commandes.h"
#include "core/link/flux/flux.h"
#include "core/link/liaison.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

TmodePoint::TmodePoint()
    : TmodeAcquisition(AcqPoint, {TactionTick::point, TactionTick::point, TactionTick::point,
                                  TactionTick::point}) {}

void TmodePoint::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Point par point";
  p.abscisse = true;
  p.pointParPoint = true;
  p.frequence = true;
  p.voieCalculee = true;
}

const char* TmodePoint::texteStatut() const {
  // The edge setting takes precedence over the automatic one in the status.
  if (reglage.front) return texteAcq::pointFront;
  return reglage.automatique ? texteAcq::pointAutomatique : texteAcq::pointManuel;
}

bool TmodePoint::arme(TcontexteAcq& c) {
  capture_ = false;
  c.statut(0, texteStatut());
  return true;
}

void TmodePoint::enregistre(TcontexteAcq& c) {
  if (reglage.front) demarreFront(c);
  else pointCourant(c);
}

bool TmodePoint::pointCourant(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  // The analog output's current level is copied to its displayed value so that the recorded point
  // includes it.
  g.sortieAnalogique->valeurAff = g.sortieAnalogique->ValeurCourante;
  const TresultatPoint r = enregistrePoint(g, g.NbreAff);
  if (r.issue == TissuePoint::plein) {
    // The recording is full: it ends here, kept whole.
    c.statut(0, texteAcq::finBalayage(g.NbreAff, g.NbreAff, false));
    return false;
  }
  c.statut(1, r.signale ? texteErreurVoie : "");
  // A point that was not recorded leaves the display and buttons untouched.
  if (!r.enregistre()) return false;
  c.vue.afficheValeurs();
  c.vue.traceNouveauxPoints();
  c.etapes.majBoutons();
  return true;
}

void TmodePoint::action(TcontexteAcq& c, TactionTick a) {
  if (a != TactionTick::point) return;
  if (capture_) return;  // the edge stream brings the values
  // Every tick outside a capture reads the current values, but automatic recording applies only
  // without the edge setting.
  c.etapes.mesureCourante();
  if (!reglage.automatique || reglage.front) return;
  if (variationSuffisante(c.graphe, reglage.pourCent)) pointCourant(c);
}

void TmodePoint::demarreFront(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  // The timer and the stream are stopped before the interface is reprogrammed.
  c.timer(false);
  c.flux.desarme();
  // Example: an entry of 5 is held to 2 and becomes the character '2'.
  const int e = std::clamp(reglage.entreeFront, 0, 2);
  g.FrontSynchro = char('0' + e);
  std::vector<int> entrees;
  // The interface numbers of the active channels in slots 6..10 form the list of inputs to stream.
  for (int s = 6; s <= 10; ++s)
    if (g.voie(s) && g.voie(s)->active) entrees.push_back(g.voie(s)->FnumBrixo);
  c.etat.ordreLanceR = commandes::WGOF(g.FrontSynchro, true);
  c.flux.arme(eaPoincare);
  c.flux.indexPointPoincare = 0;
  c.vue.progression(0, 1);
  c.liaison.ecritBrixo(commandes::WPEPoincare(entrees));
  g.NbreCourant = 0;
  // The start order is sent only after the stream is armed and the counters are reset, so the
  // first readings reach an armed stream.
  c.liaison.ecritBrixo(c.etat.ordreLanceR);
  c.etat.DebutAcquisition = c.horloge.maintenantMs();
  capture_ = true;
  sortieHaute_ = false;
  c.statut(0, texteAcq::pointFront);
  c.statut(1, texteAcq::pointFront);
  c.boutons.acquisitionVisible = false;
  c.boutons.stopVisible = true;
  c.boutons.razVisible = false;
  c.montreBoutons();
}

void TmodePoint::pointSurFront(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  if (!capture_) return;
  // The fullness check comes before writing at index NbreAff.
  if (g.NbreAff >= std::int32_t(maxPointsBalayage)) {
    // Full: the capture stops, the recording kept whole.
    stop(c, false);
    c.statut(0, texteAcq::finBalayage(g.NbreAff, g.NbreAff, false));
    return;
  }
  const std::size_t i = std::size_t(g.NbreAff);
  for (int s = 6; s <= 10; ++s) {
    Tvoie* v = g.voie(s);
    if (!v || !v->active) continue;
    v->vecteurAff[i] = v->ValeurCourante;
    v->valeurAff = v->ValeurCourante;
  }
  // The time column takes the time base's current value for this edge.
  g.baseDeTemps->vecteurAff[i] = g.baseDeTemps->ValeurCourante;
  g.baseDeTemps->valeurAff = g.baseDeTemps->ValeurCourante;
  ++g.NbreAff;
  c.vue.afficheValeurs();
  c.vue.traceNouveauxPoints();
  // The analog output swings to its other end at each point kept.
  c.liaison.ecritBrixo(commandes::WDAC('0', sortieHaute_ ? 255 : 0));
  sortieHaute_ = !sortieHaute_;
  // There is a 10 ms pause after each output change.
  c.horloge.attends(10);
}

void TmodePoint::arreteCapture(TcontexteAcq& c) {
  // The interface waits for the next edge: told to stop, then what it had
  // already sent is drained, never read as a later mode's items.
  c.flux.desarme();
  c.liaison.ecritBrixo(commandes::WPE_ARRET);
  c.liaison.arreteEtVide();
  capture_ = false;
}

void TmodePoint::suspend(TcontexteAcq& c) {
  if (!capture_) return;
  // The interface stops streaming before anything else is asked of it; the
  // timer stays as the suspension left it.
  arreteCapture(c);
  // The buttons go back to the armed state, with RàZ shown only when there are points.
  c.boutons.stopVisible = false;
  c.boutons.acquisitionVisible = true;
  c.boutons.razVisible = c.graphe.NbreAff > 0;
}

bool TmodePoint::stop(TcontexteAcq& c, bool) {
  const std::int32_t points = c.graphe.NbreAff;
  c.boutons.stopVisible = false;
  c.boutons.razVisible = points > 0;
  c.boutons.acquisitionVisible = true;
  // An edge-triggered capture being received stops streaming.
  if (capture_ || c.flux.etatAvail == eaPoincare) arreteCapture(c);
  // The timer restarts so that live values resume after the capture.
  c.timer(true);
  c.etat.etatAcq = eaTerminee;
  c.flux.desarme();
  c.etapes.majBoutons();
  return true;
}

bool TmodePoint::boutons(TcontexteAcq& c, TboutonsAcq& b) {
  // During a capture only Stop shows, and Défaire stays inactive.
  b.stopVisible = capture_;
  b.acquisitionVisible = !capture_;
  b.defaireVisible = true;
  b.defaireActif = c.graphe.NbreAff > 0 && !capture_;
  return true;
}

// Point mode reports the rapide emptying mode, while the filter mode overrides it with autre.
ModeVidage TmodePoint::modeVidage() const { return ModeVidage::rapide; }
