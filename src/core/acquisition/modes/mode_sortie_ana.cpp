#include "core/acquisition/modes/mode_sortie_ana.h"

TmodeSortieAna::TmodeSortieAna()
    : TmodeAcquisition(AcqSortieAna, {TactionTick::mesure, TactionTick::sortieAnaPas,
                                      TactionTick::rien, TactionTick::rien}) {}

void TmodeSortieAna::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Sortie analogique";
  p.sortieAnalogique = true;
  p.frequence = true;
  p.voieCalculee = true;
}

bool TmodeSortieAna::arme(TcontexteAcq& c) {
  c.etat.etatAcq = eaAttenteSynchro;
  return false;
}
