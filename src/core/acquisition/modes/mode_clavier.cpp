#include "core/acquisition/modes/mode_clavier.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"

TmodeClavier::TmodeClavier()
    : TmodeAcquisition(AcqClavier, {TactionTick::mesure, TactionTick::mesure,
                                    TactionTick::mesure, TactionTick::mesure}) {}

void TmodeClavier::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Clavier";
  p.clavier = true;
  p.frequence = true;
}

bool TmodeClavier::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::clavier);
  return false;
}

bool TmodeClavier::boutons(TcontexteAcq& c, TboutonsAcq& b) {
  b.acquisitionVisible = false;
  b.defaireVisible = true;
  b.defaireActif = c.graphe.NbreAff > 0;
  return true;
}
