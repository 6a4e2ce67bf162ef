/*
 * Sets up nerve stimulation on the graph. Slots 6 to 10 are switched off, then slot 6 gets the
 * stimulation input. On the two-module page slot 7 also gets the reception input (9/8 with pux,
 * else 11/10). The graph uses nerve synchro, a time sweep on slot 1 and separate bands.
 */
#include "core/counters/nerf/reglage_nerf.h"

#include "core/acquisition/ensemble/ensemble.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

TentreesNerf entreesNerf(bool pux) { return pux ? TentreesNerf{9, 8} : TentreesNerf{11, 10}; }

void appliqueNerf(TgrapheVYK& g, TpageNerf page, bool pux) {
  const TentreesNerf e = entreesNerf(pux);
  for (int s = 6; s <= 10; ++s)
    if (Tvoie* v = g.voie(s)) v->active = false;
  if (page == TpageNerf::stimulationReception) {
    Tvoie& reception = *g.voie(7);
    reception.FnumBrixo = e.reception;
    reception.active = true;
  }
  Tvoie& stimulation = *g.voie(6);
  stimulation.FnumBrixo = e.stimulation;
  stimulation.active = true;
  g.ModeSynchro = S_nerf;
  // The pulses leave on SA1.
  g.sortieAnalogique->SAi = '1';
  g.ModeAcq = AcqTemps;
  g.voieAbscisse = 1;
  g.courbesSeparees = true;
}
