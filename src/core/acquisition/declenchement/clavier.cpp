#include "core/acquisition/declenchement/clavier.h"

#include "core/acquisition/contexte/textes_acquisition.h"

bool TdeclenchementClavier::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::invitation);
  c.etat.etatAcq = eaAttenteSynchro;
  // A recording left in the interface is fetched as soon as it is armed.
  if (c.etat.modeDeconnecte) c.etapes.lanceBalayage();
  return true;
}

TordresLancement TdeclenchementClavier::ordres(const TparametresLancement& p) const {
  return ordresImmediat(p);
}
