/*
 * Keyboard-entry mode: arming sets the status, builds the entry rules once for the graph and
 * reopens the window's grid, and each " Acquisition " checks the row last handed over by saisit,
 * either reporting an error or recording the point, then reopens the grid. With no grid callback,
 * arming returns false and recording only reports that the mode is not available.
 */
#include "core/acquisition/modes/mode_clavier.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"

// All four timer entries are measurement ticks, so the live values keep updating throughout.
TmodeClavier::TmodeClavier()
    : TmodeAcquisition(AcqClavier, {TactionTick::mesure, TactionTick::mesure,
                                    TactionTick::mesure, TactionTick::mesure}) {}

TmodeClavier::~TmodeClavier() = default;

void TmodeClavier::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Clavier";
  p.clavier = true;
  p.frequence = true;
}

bool TmodeClavier::arme(TcontexteAcq& c) {
  c.statut(0, texteAcq::clavier);
  if (!grilleChange) return false;
  if (!saisie_) saisie_ = std::make_unique<TsaisieClavier>(c.graphe);
  saisie_->prepare();
  grilleChange();
  return true;
}

void TmodeClavier::enregistre(TcontexteAcq& c) {
  if (!grilleChange || !saisie_) {
    c.nonDisponible();
    return;
  }
  const TresultatSaisie r = saisie_->valide(ligne_, texte_);
  // Reset once read, so a later press with no new saisit passes row 0 instead of the previous row
  // again.
  ligne_ = 0;
  switch (r.issue) {
    case TissueSaisie::malEcrit:
    case TissueSaisie::horsBornes:
      c.vue.messageErreur(r.message);
      break;
    case TissueSaisie::ignore:
      break;
    case TissueSaisie::point:
      c.statut(1, r.point.signale ? texteErreurVoie : "");
      if (r.point.enregistre()) {
        c.vue.afficheValeurs();
        c.vue.redessine();
        c.etapes.majBoutons();
      }
      break;
  }
  // The grid is reopened after every outcome, errors and ignored rows included.
  grilleChange();
}

void TmodeClavier::apresDefaire(TcontexteAcq&) {
  if (grilleChange) grilleChange();
}

bool TmodeClavier::boutons(TcontexteAcq& c, TboutonsAcq& b) {
  b.acquisitionVisible = false;
  b.defaireVisible = true;
  b.defaireActif = c.graphe.NbreAff > 0;
  return true;
}
