#include "core/acquisition/modes/mode_point.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/flux/flux.h"
#include "core/link/liaison.h"

TmodePoint::TmodePoint()
    : TmodeAcquisition(AcqPoint, {TactionTick::point, TactionTick::point, TactionTick::point,
                                  TactionTick::point}) {}

void TmodePoint::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Point par point";
  p.abscisse = true;
  p.pointParPoint = true;
  p.frequence = true;
  p.voieCalculee = true;
}

bool TmodePoint::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::pointManuel);
  return false;
}

bool TmodePoint::stop(TcontexteAcq& c, bool) {
  const std::int32_t points = c.graphe.NbreAff;
  c.boutons.stopVisible = false;
  c.boutons.razVisible = points > 0;
  c.boutons.acquisitionVisible = points == 0;
  c.timer(true);
  // An edge-triggered capture being received stops streaming.
  if (c.flux.etatAvail == eaPoincare) c.liaison.arreteEtVide();
  c.etat.etatAcq = eaTerminee;
  c.flux.desarme();
  c.etapes.majBoutons();
  return true;
}

bool TmodePoint::boutons(TcontexteAcq& c, TboutonsAcq& b) {
  b.defaireVisible = true;
  b.defaireActif = c.graphe.NbreAff > 0;
  return true;
}

ModeVidage TmodePoint::modeVidage() const { return ModeVidage::rapide; }
