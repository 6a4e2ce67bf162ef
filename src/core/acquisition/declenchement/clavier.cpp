#include "core/acquisition/declenchement/clavier.h"

#include "core/acquisition/contexte/textes_acquisition.h"

bool TdeclenchementClavier::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::invitation);
  c.etat.etatAcq = eaAttenteSynchro;
  // Fetching the recording left in the interface comes with that mode.
  return !c.etat.modeDeconnecte;
}

TordresLancement TdeclenchementClavier::ordres(const TparametresLancement& p) const {
  return ordresImmediat(p);
}
