/*
 * Clap trigger: arming shows the clap prompt and launches the sweep at once. After launch, the
 * channel is marked as awaiting its echo delay.
 */
#include "core/acquisition/declenchement/brulon.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/counters/frequence/brulon.h"
#include "core/acquisition/ensemble/ensemble.h"

bool TdeclenchementBrulon::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::demarrageClap);
  c.etat.etatAcq = eaAttenteSynchro;
  c.etapes.lanceBalayage();
  return true;
}

TordresLancement TdeclenchementBrulon::ordres(const TparametresLancement& p) const {
  return ordresBrulon(p);
}

void TdeclenchementBrulon::apresLancement(TcontexteAcq& c) { c.graphe.brulon->AttenteDeltat = true; }
