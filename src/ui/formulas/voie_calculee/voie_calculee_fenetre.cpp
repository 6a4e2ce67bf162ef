/*
 * Makes the computed channel's box on the main window open its dialog. ouvre creates the dialog on
 * first use and keeps it. It pauses parameter reading on the control and runs the dialog. On a
 * change it calls AfficheReglage; otherwise it resumes reading and, for an active channel, redraws
 * the sweep in hand from the new settings. In both cases the box title is refreshed.
 */
#include "ui/formulas/voie_calculee/voie_calculee_fenetre.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/display/oscillo.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/formulas/voie_calculee/voie_calc_dlg.h"
#include "ui/widgets/boite_cliquable.h"

namespace {
// The key of the computed channel's box in the window's GBvoie and LabelVoie maps.
constexpr int slotCalcul = 11;
}

TvoieCalculeeFenetre::TvoieCalculeeFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : fenetre_(fenetre), acquisition_(acquisition) {
  // Without that box nothing is made clickable and ouvre is reached only by a direct call.
  if (auto it = fenetre_.GBvoie.find(slotCalcul); it != fenetre_.GBvoie.end()) {
    auto* b = new TBoiteCliquable(it->second, "Cliquer (ou Entrée) pour définir la grandeur calculée", [this] { ouvre(); });
    if (auto l = fenetre_.LabelVoie.find(slotCalcul); l != fenetre_.LabelVoie.end()) b->ajouteEtiquette(l->second);
  }
}

TvoieCalculeeFenetre::~TvoieCalculeeFenetre() = default;

bool TvoieCalculeeFenetre::ouvre() {
  TcontroleAcquisition& c = acquisition_.controle();
  // voieCalculee is dereferenced without a check, so it must exist.
  TvoieCalculee& voie = *acquisition_.graphe().voieCalculee;
  if (!dlg_) {
    dlg_ = new TvoieCalcDlg(voie, [this](int contexte) { fenetre_.logique().Aide(contexte); }, &fenetre_);
    connect(dlg_, &TvoieCalcDlg::ouvert, this, &TvoieCalculeeFenetre::dialogue);
  }
  c.DebutLectureParametres();
  traceProgramme("voie calculée: dialogue ouvert");
  const bool modifie = dlg_->execute();
  // A changed channel goes to AfficheReglage instead of FinLectureParametres.
  if (modifie) {
    c.AfficheReglage();
  } else {
    c.FinLectureParametres();
    // Settings changed on an active channel show on the sweep in hand.
    TgrapheVYK& g = acquisition_.graphe();
    if (voie.active && g.NbreCourant > 0) {
      // Only when the channel is active and the sweep has points; the redraw happens only if
      // Oscillo is a TOscillo.
      voie.recopieC(g.NbreCourant);
      if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo)) o->redessine();
    }
  }
  titre();
  traceProgramme(QString("voie calculée: %1").arg(voie.active ? QString::fromStdString(voie.expression())
                                                            : QString("inactive")));
  return modifie;
}

void TvoieCalculeeFenetre::titre() {
  fenetre_.legendeApresReglage(slotCalcul,
                               QString::fromStdString(titreBoiteVoie(*acquisition_.graphe().voieCalculee)));
}
