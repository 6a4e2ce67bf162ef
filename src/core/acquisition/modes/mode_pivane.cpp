#include "core/acquisition/modes/mode_pivane.h"

#include "core/acquisition/contexte/textes_acquisition.h"

TmodePivane::TmodePivane()
    : TmodeEvenements(AcqPivane,
                      {TactionTick::rien, TactionTick::pivaneProgression, TactionTick::pivaneFin,
                       TactionTick::rien},
                      30) {}

void TmodePivane::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Fourche optique";
  p.fourche = true;
  p.base.maxProgression = 1024;
}

bool TmodePivane::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::fourche);
  c.etat.etatAcq = eaAttenteSynchro;
  return false;
}

bool TmodePivane::stop(TcontexteAcq& c, bool) {
  c.nonDisponible();
  return true;
}
