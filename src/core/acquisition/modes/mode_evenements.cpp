/*
 * Chooses the event modes' visible button from the acquisition state, and runs the timer only when
 * the interface is present and the subclass allows it.
 */
#include "core/acquisition/modes/mode_evenements.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/liaison.h"

bool TmodeEvenements::boutons(TcontexteAcq& c, TboutonsAcq& b) {
  TetatAcq& etat = c.etat.etatAcq;
  // Too few points: the finished state falls back to armed.
  if (etat == eaTerminee && c.graphe.NbreAff < evenementsMin_) etat = eaAttenteSynchro;
  b.stopVisible = etat == eaAttenteResul || etat == eaMajResul;
  b.acquisitionVisible = etat == eaAttenteSynchro;
  b.razVisible = etat == eaTerminee;
  b.acquisitionIndice = texteAcq::indiceLance;
  c.timer(c.liaison.BrixoPresent && timerSelonBoutons(b));
  return true;
}
