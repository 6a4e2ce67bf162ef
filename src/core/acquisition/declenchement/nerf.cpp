/*
 * Nerve-stimulation trigger. Arming shows the invitation, waits for the user's start and drives
 * the stimulation output to its low level. Preparing turns the analog output into a recorded curve
 * and computes its pulse vector.
 */
#include "core/acquisition/declenchement/nerf.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

bool TdeclenchementNerf::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::invitation);
  c.etat.etatAcq = eaAttenteSynchro;
  const TsortieAnalogique& sa = *c.graphe.sortieAnalogique;
  // The low level of slot 0 goes to output SAi at arming, so the output rests there while the
  // start is awaited.
  c.liaison.ecritBrixo(commandes::WDAC(sa.SAi, sa.DebutSortie[0]));
  return true;
}

TordresLancement TdeclenchementNerf::ordres(const TparametresLancement& p) const {
  return ordresNerf(p);
}

void TdeclenchementNerf::prepare(TcontexteAcq& c, TresumeDeclenchement& r) {
  Tdeclenchement::prepare(c, r);
  TgrapheVYK& g = c.graphe;
  TsortieAnalogique& sa = *g.sortieAnalogique;
  // The output is counted as one more curve only when it was not already active, so repeated
  // prepares do not count it twice.
  if (!sa.active) {
    sa.active = true;
    ++g.NbreCourbe;
  }
  // The pulse vector is built for the sweep's number of intervals and its sampling period.
  sa.calcVecteurNerf(g.nbreInter(), g.baseDeTemps->Deltat);
}
