/*
 * Gives the acquisition modes their defaults: a 250 ms timer whatever the arguments, a drain mode
 * of ModeVidage::autre, and a tick that does the action the mode's table gives for the current
 * state.
 */
#include "core/acquisition/modes/mode_acquisition.h"

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/liaison.h"

int TmodeAcquisition::periodeTimer(bool, int) const { return 250; }

ModeVidage TmodeAcquisition::modeVidage() const { return ModeVidage::autre; }

void TmodeAcquisition::appliqueReglage(TcontexteAcq& c) { c.graphe.balayage().appliqueMode(); }

void TmodeAcquisition::tick(TcontexteAcq& c, TetatAcq e) {
  switch (const TactionTick a = actionTick(e)) {
    case TactionTick::rien:
      return;
    case TactionTick::mesure:
      c.etapes.mesureCourante();
      return;
    case TactionTick::fin:
      c.etapes.finBalayage();
      return;
    default:
      action(c, a);
      return;
  }
}
