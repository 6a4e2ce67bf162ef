#include "core/acquisition/declenchement/sodar.h"

#include "core/acquisition/contexte/textes_acquisition.h"

bool TdeclenchementSodar::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::invitation);
  c.etat.etatAcq = eaAttenteSynchro;
  return false;
}

TordresLancement TdeclenchementSodar::ordres(const TparametresLancement& p) const {
  return ordresSodar(p);
}
