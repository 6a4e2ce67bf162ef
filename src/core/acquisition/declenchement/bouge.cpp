#include "core/acquisition/declenchement/bouge.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"

bool TdeclenchementBouge::arme(TcontexteAcq& c) {
  c.statut(0, texteArme(c.graphe));
  c.etat.etatAcq = eaAttenteSynchro;
  return false;
}

TordresLancement TdeclenchementBouge::ordres(const TparametresLancement& p) const {
  return ordresImmediat(p);
}

std::string TdeclenchementBouge::texteArme(const TgrapheVYK& g) const {
  const Tvoie* v = g.voie(g.voieBouge);
  return std::string(texteAcq::attenteModification) + " " + (v ? v->nom : "");
}
