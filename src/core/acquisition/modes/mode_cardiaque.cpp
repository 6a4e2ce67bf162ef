/*
 * Runs the cardiac belt mode: the frequency channel becomes a heart rate, and beats counted on the
 * interface feed the recording in place of a sweep. enregistre posts a message to itself, and its
 * handler clears the counts, starts the 500 ms timer and starts counting. Each tick then converts
 * and draws what has come, until the state reaches eaTerminee. CardiaqueEnCours in the shared
 * state tells whether counting runs, and demarreComptage, suspend and interfaceChange keep it in
 * step with the commands they send.
 */
#include "core/acquisition/modes/mode_cardiaque.h"

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/frequence.h"
#include "core/link/commandes/commandes.h"
#include "core/link/flux/flux.h"
#include "core/link/liaison.h"
#include "core/numbers/nombres.h"

namespace {

// Longer than any interval between beats the rate takes (5 s).
constexpr double attenteBattementS = 6;

// Twice the sweep duration, rounded; the 15 s minimum gives 30.
int progressionMax(const TgrapheVYK& g) {
  return static_cast<int>(arrondiEntier(g.baseDeTemps->DureeBalayage() * 2));
}

}  // namespace

// Example: 200 beats per minute gives 60, and 72 stays 72.
double rythmeDeDepart(double battementsParMinute) {
  return battementsParMinute >= 30 && battementsParMinute <= 150 ? battementsParMinute : 60;
}

// One beat takes the singular: 1 gives "... 1 battement" and 3 gives "... 3 battements".
std::string texteCardiaqueCoupe(int battements) {
  return "Interface d\u00e9branch\u00e9e : enregistrement arr\u00eat\u00e9 apr\u00e8s " +
         std::to_string(battements) + (battements > 1 ? " battements" : " battement");
}

TmodeCardiaque::TmodeCardiaque()
    : TmodeEvenements(AcqCardiaque,
                      {TactionTick::cardiaque, TactionTick::cardiaque, TactionTick::cardiaque,
                       TactionTick::cardiaque},
                      3) {}

void TmodeCardiaque::appliqueReglage(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  // Recordings last at least 15 s.
  if (g.baseDeTemps->DureeBalayage() < 15) g.baseDeTemps->fixeDureeBalayage(15);
  // The heart rate is the frequency channel, beats on EF0, per minute.
  Tfrequence& f = *g.frequence;
  f.numVoie = 0;
  f.FreqEA11 = false;
  f.Fmini = 0;
  f.Fmaxi = 200;
  f.axeLog = false;
  f.setNomUnite("");
  f.active = true;
  g.Trace.inclut(trCardiaque);
  g.balayage().appliqueMode();
}

void TmodeCardiaque::panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const {
  // As the mode dialog names it.
  p.libelleMode = "Ceinture cardiaque";
  p.balayageCardiaque = true;
  p.frequence = true;
  p.progression = true;
  p.base.maxProgression = progressionMax(g);
}

bool TmodeCardiaque::arme(TcontexteAcq& c) {
  c.etat.etatAcq = eaAttenteSynchro;
  return true;
}

void TmodeCardiaque::enregistre(TcontexteAcq& c) { c.vue.posteMessage(messageCardiaque); }

void TmodeCardiaque::message(TcontexteAcq& c, int message) {
  if (message != messageCardiaque) return;
  TgrapheVYK& g = c.graphe;
  TetatAcquisition& e = c.etat;
  // The timer stays off while the counts, buttons and period change, and it comes back only when
  // the interface is present.
  c.timer(false);
  c.boutons.reconActif = true;
  e.etatAcq = eaAttenteResul;
  g.NbreCourant = 0;
  g.NbreAff = 0;
  c.vue.progression(0, progressionMax(g));
  c.boutons.acquisitionVisible = false;
  c.boutons.acquisitionActif = false;
  c.boutons.stopVisible = true;
  c.montreBoutons();
  e.dureeResulMax = g.baseDeTemps->DureeBalayage() * 2;
  c.fixePeriode(500);
  c.timer(c.liaison.BrixoPresent);
  e.DebutAcquisition = c.maintenantMs();
  // Counting that already runs from the waiting state is kept, not restarted.
  if (!e.CardiaqueEnCours) demarreComptage(c);
}

void TmodeCardiaque::demarreComptage(TcontexteAcq& c) {
  TfluxResultats& f = c.flux;
  // Not TfluxResultats::arme: a restart after the counter's wrap comes in
  // the middle of a recording, whose points stay.
  f.indexOctet = 0;
  f.oldDateEF = 0;
  f.etatAvail = eaCardiaque;
  c.fixePeriode(500);
  f.valeurFrequence = rythmeDeDepart(f.valeurFrequence);
  // These three commands go out in this order, on the channel number set in appliqueReglage (0).
  c.liaison.ecritBrixo(commandes::WSDEF);
  c.liaison.ecritBrixo(commandes::WDEF(c.graphe.frequence->numVoie));
  c.liaison.ecritBrixo(commandes::WCIRESUL);
  c.etat.CardiaqueEnCours = true;
}

void TmodeCardiaque::action(TcontexteAcq& c, TactionTick a) {
  if (a != TactionTick::cardiaque) return;
  switch (c.etat.etatAcq) {
    case eaAttenteSynchro:
      // Counting starts while waiting, so the rate shows before a recording is launched; this also
      // restarts it after the interface comes back.
      if (!c.etat.CardiaqueEnCours && c.liaison.BrixoPresent) demarreComptage(c);
      c.vue.afficheValeurs();
      break;
    case eaAttenteResul:
      montrePoints(c);
      // Beats end a recording once its duration has passed; with none for
      // that long (belt off, interface silent) it ends with those it has.
      if (c.secondesDepuisDebut() > c.graphe.baseDeTemps->DureeBalayage() + attenteBattementS) {
        c.etat.etatAcq = eaMajResul;
        c.statut(1, texteAcq::interrompue);
      }
      break;
    case eaMajResul:
      // The last points are shown before the state becomes eaTerminee.
      montrePoints(c);
      c.fixePeriode(500);
      c.etat.etatAcq = eaTerminee;
      c.etapes.majBoutons();
      break;
    default:
      break;
  }
}

void TmodeCardiaque::montrePoints(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  const std::int32_t avant = g.NbreAff;
  g.CourantVersAff();
  // Only new points are drawn when some were already shown and the count has not fallen below
  // them; otherwise the whole curve is redrawn.
  if (avant > 0 && g.NbreCourant >= avant) c.vue.traceNouveauxPoints();
  else c.vue.redessine();
  c.vue.progression(g.NbreAff, progressionMax(g));
  c.etapes.majBoutons();
}

void TmodeCardiaque::suspend(TcontexteAcq& c) {
  // Without a running count no command is sent.
  if (!c.etat.CardiaqueEnCours) return;
  c.liaison.ecritBrixo(commandes::WSDEF);
  c.etat.CardiaqueEnCours = false;
}

bool TmodeCardiaque::interfaceChange(TcontexteAcq& c, bool presente) {
  // Gone or back, the interface counts no more beats.
  c.etat.CardiaqueEnCours = false;
  if (presente) return false;
  TetatAcquisition& e = c.etat;
  if (e.etatAcq != eaAttenteResul && e.etatAcq != eaMajResul) return false;
  // The recording ends with the beats received.
  c.flux.desarme();
  c.timer(false);
  TgrapheVYK& g = c.graphe;
  g.CourantVersAff();
  e.etatAcq = eaTerminee;
  c.vue.redessine();
  c.statut(0, texteCardiaqueCoupe(g.NbreAff));
  c.etapes.majBoutons();
  return true;
}
