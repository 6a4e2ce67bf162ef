/*
 * Sodar trigger. Arming only shows the invitation and waits for the user's start. Preparing sends
 * the emitter's set-up lines.
 */
#include "core/acquisition/declenchement/sodar.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"

bool TdeclenchementSodar::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::invitation);
  c.etat.etatAcq = eaAttenteSynchro;
  return true;
}

TordresLancement TdeclenchementSodar::ordres(const TparametresLancement& p) const {
  return ordresSodar(p);
}

void TdeclenchementSodar::prepare(TcontexteAcq& c, TresumeDeclenchement& r) {
  Tdeclenchement::prepare(c, r);
  // These three lines are sent on every prepare, after the base prepare has filled the summary.
  c.liaison.ecritBrixo(commandes::WRBIT(4));
  c.liaison.ecritBrixo(commandes::WRBIT(5));
  c.liaison.ecritBrixo(commandes::WPWM_SODAR);
}
