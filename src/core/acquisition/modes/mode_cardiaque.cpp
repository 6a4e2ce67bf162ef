#include "core/acquisition/modes/mode_cardiaque.h"

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/numbers/nombres.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"

TmodeCardiaque::TmodeCardiaque()
    : TmodeEvenements(AcqCardiaque,
                      {TactionTick::cardiaque, TactionTick::cardiaque, TactionTick::cardiaque,
                       TactionTick::cardiaque},
                      3) {}

void TmodeCardiaque::appliqueReglage(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  if (g.baseDeTemps->DureeBalayage() < 15) g.baseDeTemps->fixeDureeBalayage(15);
  g.Trace.inclut(trCardiaque);
  g.balayage().appliqueMode();
}

void TmodeCardiaque::panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const {
  p.balayageCardiaque = true;
  p.frequence = true;
  p.progression = true;
  p.base.maxProgression =
      static_cast<int>(arrondiEntier(g.baseDeTemps->DureeBalayage() * 2));
}

bool TmodeCardiaque::arme(TcontexteAcq& c) {
  c.etat.etatAcq = eaAttenteSynchro;
  return comptageDisponible();
}

void TmodeCardiaque::enregistre(TcontexteAcq& c) { c.vue.posteMessage(messageCardiaque); }

void TmodeCardiaque::message(TcontexteAcq& c, int message) {
  if (message != messageCardiaque) return;
  if (!comptageDisponible()) {
    c.nonDisponible();
    return;
  }
  TgrapheVYK& g = c.graphe;
  TetatAcquisition& e = c.etat;
  c.timer(false);
  c.boutons.reconActif = true;
  e.etatAcq = eaAttenteResul;
  g.NbreCourant = 0;
  c.vue.progression(0, static_cast<int>(arrondiEntier(g.baseDeTemps->DureeBalayage() * 2)));
  c.boutons.acquisitionVisible = false;
  c.boutons.acquisitionActif = false;
  c.boutons.stopVisible = true;
  c.montreBoutons();
  e.dureeResulMax = g.baseDeTemps->DureeBalayage() * 2;
  c.fixePeriode(500);
  c.timer(c.liaison.BrixoPresent);
  e.DebutAcquisition = c.maintenantMs();
  demarreComptage(c);
}

void TmodeCardiaque::suspend(TcontexteAcq& c) {
  if (!c.etat.CardiaqueEnCours) return;
  c.liaison.ecritBrixo(commandes::WSDEF);
  c.etat.CardiaqueEnCours = false;
}
