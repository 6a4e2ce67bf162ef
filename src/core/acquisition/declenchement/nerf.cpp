#include "core/acquisition/declenchement/nerf.h"

#include "core/acquisition/contexte/textes_acquisition.h"

bool TdeclenchementNerf::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::invitation);
  c.etat.etatAcq = eaAttenteSynchro;
  return false;
}

TordresLancement TdeclenchementNerf::ordres(const TparametresLancement& p) const {
  return ordresNerf(p);
}
