/*
 * Builds a single channel dialog for the main window and connects its outside actions to other
 * windows: the sensor list, the calibration, the interactive calibration, the syntax help and the
 * help pages. It also turns the channel boxes of slots 6 to 10 into controls that open that
 * dialog. eventFilter watches presses, releases and keys on those boxes and calls ouvre on a short
 * left click, Enter, Return or the space bar. ouvre pauses parameter reading, runs the dialog
 * modally, ends the pause in one of two ways and then updates the box legend. dialogueOuvert is
 * emitted before each modal run.
 */
#include "ui/channels/dialogue_voie/voies_fenetre.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/capteurs/fichier_capteurs.h"
#include "core/channels/dialogue_voie/dialogue_voie.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/channels/capteurs/capteurs_fenetre.h"
#include "ui/channels/capteurs/choix_capteurs_dlg.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/channels/dialogue_voie/etalon_interactif_dlg.h"
#include "ui/channels/dialogue_voie/voie_dlg.h"
#include "ui/widgets/syntaxe_dlg.h"

namespace {
// A press and release further apart than this is the channel box's drag.
constexpr int distanceGlisse = 16;
// Both bounds are inclusive; ouvre refuses any slot outside them, and only these boxes get the
// filter.
constexpr int premierSlot = 6;
constexpr int dernierSlot = 10;
}  // namespace

TVoiesFenetre::TVoiesFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition, TCapteursFenetre& capteurs)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition), capteurs_(capteurs) {
  // Made once, parented to the main window, and reused by every call to ouvre.
  dialogue_ = std::make_unique<TBrixoVykDlg>(fenetre_.liaison(), &fenetre_);
  TBrixoVykDlg& d = *dialogue_;
  d.aide = [this](int contexte) { fenetre_.logique().Aide(contexte); };
  d.capteurs = [this](QWidget* parent, Tvoie& voie) {
    TListeCapteursDlg l(::listeCapteurs(), parent);
    emit dialogueOuvert(&l);
    if (l.exec() != QDialog::Accepted) return false;
    // The index given to Get is clamped to 0, so a negative choice never turns into a huge size_t.
    // The test that follows still sends a negative choice to the else branch, which clears
    // AvecCapteur. An accepted list returns true either way.
    if (const TCapteur* c = ::listeCapteurs().Get(std::size_t(std::max(l.choix(), 0))); c && l.choix() >= 0)
      voie.AffecteCapteur(*c);
    else
      voie.AvecCapteur = false;
    return true;
  };
  d.etalonne = [this](QWidget* parent, Tvoie& voie) { return capteurs_.etalonne(parent, voie); };
  d.etalonnageInteractif = [this](QWidget* parent, Tvoie& voie, int entree) {
    TEtalonInteractifDlg e(voie, entree, fenetre_.liaison(), parent);
    e.aide = [this](int contexte) { fenetre_.logique().Aide(contexte); };
    emit dialogueOuvert(&e);
    return e.exec() == QDialog::Accepted;
  };
  d.syntaxe = [](QWidget* parent) { montreSyntaxe(parent); };

  for (int slot = premierSlot; slot <= dernierSlot; ++slot) {
    auto it = fenetre_.GBvoie.find(slot);
    // Slots that are absent from GBvoie are skipped.
    if (it == fenetre_.GBvoie.end()) continue;
    // Reached with Tab, opened with Enter or the space bar.
    it->second->setFocusPolicy(Qt::StrongFocus);
    it->second->installEventFilter(this);
    it->second->setAccessibleDescription("Entrée, ou clic : réglage de la voie");
  }
}

TVoiesFenetre::~TVoiesFenetre() = default;

bool TVoiesFenetre::ouvre(int slot) {
  if (slot < premierSlot || slot > dernierSlot) return false;
  TgrapheVYK& g = acquisition_.graphe();
  Tvoie* voie = g.voie(slot);
  // Returns false before pausing anything, so eventFilter then leaves the key to the box.
  if (!voie || g.ModeAcq == AcqPivane) return false;
  TcontroleAcquisition& c = acquisition_.controle();
  // After the dialog, this pause is closed by AfficheReglage when the channel changed, or by
  // FinLectureParametres otherwise.
  c.DebutLectureParametres();
  const TcontexteDialogueVoie contexte{fenetre_.liaison().PuxActif, contexteVoies().connecteurPux, g.ModeAcq};
  traceProgramme(QString("dialogue voie %1: ouvert").arg(slot));
  emit dialogueOuvert(dialogue_.get());
  // The return value is not used; only modif() decides what follows.
  dialogue_->execute(*voie, contexte);
  // A sensor chosen or a calibration made counts even when cancelled after.
  if (dialogue_->modif()) c.AfficheReglage();
  else c.FinLectureParametres();
  const QString titre = QString::fromStdString(titreBoiteVoie(*voie));
  // The legend is refreshed even when nothing changed.
  fenetre_.legendeApresReglage(slot, titre);
  traceProgramme(QString("dialogue voie %1: %2").arg(slot).arg(titre));
  return true;
}

bool TVoiesFenetre::eventFilter(QObject* objet, QEvent* e) {
  auto* boite = qobject_cast<QGroupBox*>(objet);
  if (!boite) return false;
  // A box with no "Tag" property gives 0, which ouvre refuses.
  const int slot = boite->property("Tag").toInt();
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) {
        // Remembers the box and the point of the left press for the release test.
        appui_ = objet;
        depart_ = m->position().toPoint();
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      // For example, a press at (10,10) and a release at (20,15) give 15 < 16, so the dialog
      // opens; a release at (20,17) gives 17 and counts as a drag. A release on another box, or
      // with another button, never opens the dialog.
      const bool clic = appui_ == objet && m->button() == Qt::LeftButton &&
                        (m->position().toPoint() - depart_).manhattanLength() < distanceGlisse;
      // Cleared on every release, so a release without a matching press does nothing.
      appui_ = nullptr;
      if (clic) ouvre(slot);
      // Mouse events go on to the box, so dragging still works.
      return false;
    }
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space) return false;
      // The key is consumed only when the dialog actually opened.
      return ouvre(slot);
    }
    default:
      return false;
  }
}
