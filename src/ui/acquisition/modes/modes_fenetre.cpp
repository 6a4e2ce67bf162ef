/*
 * Links the main window's "ModeGB" box, a menu action and the TimerTop timer to the
 * acquisition-mode dialog. A click on the box or its labels, Alt+M and the menu action all call
 * ouvreMode. ouvreMode suspends the acquisition, seeds the dialog from the model and the
 * configuration, writes the choice back on "OK" and resumes. The timer keeps running, and each
 * tick rereads the configuration. The Top button blinks only during a time sweep that awaits its
 * results. The keyboard and point windows are owned here.
 */
#include "ui/acquisition/modes/modes_fenetre.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/acquisition/ensemble/ensemble.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/acquisition/modes/clavier_fenetre.h"
#include "ui/acquisition/modes/mode_acq_dlg.h"
#include "ui/acquisition/modes/point_fenetre.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

TmodesFenetre::TmodesFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr),
      fenetre_(fenetre),
      acquisition_(acquisition),
      modele_(acquisition.graphe()),
      clavier_(std::make_unique<TclavierFenetre>(fenetre, acquisition)),
      point_(std::make_unique<TpointFenetre>(fenetre, acquisition)) {
  // Without the box there is no Top button, and tickTop returns early.
  groupe_ = fenetre_.findChild<QGroupBox*>("ModeGB");
  if (groupe_) {
    // Alt+M opens the dialog from the keyboard.
    groupe_->setTitle("&Mode d'acquisition");
    groupe_->setAccessibleName("Mode d'acquisition");
    groupe_->setAccessibleDescription("Choix du mode d'acquisition (Alt+M ou clic)");
    groupe_->setToolTip("Choisir le mode d'acquisition (Alt+M)");
    groupe_->installEventFilter(this);
    // Clicks on the box's labels open the dialog too, because the filter takes any left release on
    // a watched object.
    for (QLabel* l : groupe_->findChildren<QLabel*>()) l->installEventFilter(this);
    top_ = new QPushButton("Top", groupe_);
    top_->setObjectName("TopBtn");
    top_->setAccessibleName("Top");
    top_->setAccessibleDescription("Top : clignote à chaque période pendant le balayage");
    // With NoFocus, the blinking button never takes the keyboard focus.
    top_->setFocusPolicy(Qt::NoFocus);
    top_->hide();
    if (auto* l = qobject_cast<QVBoxLayout*>(groupe_->layout())) l->addWidget(top_);
  }
  if (fenetre_.TimerTop) {
    connect(fenetre_.TimerTop, &QTimer::timeout, this, [this] { tickTop(); });
    regleTop();
  }
  if (fenetre_.Menu) {
    QAction* a = new QAction("Mode d'acquisition", fenetre_.Menu);
    a->setObjectName("Mode d'acquisition");
    a->setStatusTip("Choix du mode d'acquisition, de l'abscisse et de l'affichage");
    a->setToolTip(a->statusTip());
    const auto liste = fenetre_.Menu->actions();
    // The action goes first in the menu, or is appended if the menu is empty.
    fenetre_.Menu->insertAction(liste.isEmpty() ? nullptr : liste.first(), a);
    fenetre_.actions[a->objectName()] = a;
    connect(a, &QAction::triggered, this, [this] { ouvreMode(); });
  }
}

TmodesFenetre::~TmodesFenetre() {
  if (groupe_) groupe_->removeEventFilter(this);
}

// ouvreMode is guarded by ouvert_. The configuration's top and output settings overlay the model's
// values. pux is set before ouvre so the dialog can disable modes. On "OK", the configuration is
// written back even when the mode itself did not change.
void TmodesFenetre::ouvreMode() {
  // One at a time: a click queued behind the open dialog does nothing.
  if (ouvert_) return;
  ouvert_ = true;
  TcontroleAcquisition& controle = acquisition_.controle();
  TreglagesConfig& config = fenetre_.logique().config;
  controle.DebutLectureParametres();
  modele_.pux = fenetre_.liaison().PuxActif;
  TvaleursMode v = modele_.ouvre();
  v.topActif = config.TopPermis;
  v.periodeTop = config.DeltatTop;
  v.sauveNum = config.sauveNum;
  v.numEmissionSA = config.numEmission;
  v.emissionSA = config.emissionActive;
  TmodeAcqDlg dialogue(modele_, v, [this](int contexte) { fenetre_.logique().Aide(contexte); }, &fenetre_);
  traceProgramme("mode: ouvert");
  const bool ok = dialogue.exec() == QDialog::Accepted;
  bool modif = false;
  if (ok) {
    const TvaleursMode choisi = dialogue.valeurs();
    config.TopPermis = choisi.topActif;
    config.DeltatTop = choisi.periodeTop;
    config.sauveNum = choisi.sauveNum;
    config.numEmission = choisi.numEmissionSA;
    config.emissionActive = choisi.emissionSA;
    modif = modele_.applique(choisi);
    regleTop();
  }
  traceProgramme(!ok ? "mode: abandon" : modif ? QString("mode: OK, mode %1").arg(int(acquisition_.graphe().ModeAcq))
                                               : "mode: OK");
  // A changed mode clears the acquisition and may ask for the keyboard quantity before the display
  // is reset. Otherwise the acquisition resumes as it was.
  if (modif) {
    controle.effaceAcquisition();
    if (modele_.clavierDemande()) clavier_->editeGrandeur();
    controle.AfficheReglage();
  } else {
    controle.FinLectureParametres();
  }
  ouvert_ = false;
}

bool TmodesFenetre::eventFilter(QObject* objet, QEvent* e) {
  const bool clic = e->type() == QEvent::MouseButtonRelease &&
                    static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
  // The box receives a Shortcut event from its title mnemonic.
  if ((objet == groupe_ && e->type() == QEvent::Shortcut) || clic) {
    ouvreMode();
    return true;
  }
  return false;
}

// The interval is DeltatTop seconds, never less than 1 s. A value of 0 gives 1000 ms and 30 gives
// 30000 ms. The timer restarts only when the interval changed or it was stopped, which keeps its
// phase.
void TmodesFenetre::regleTop() {
  // Kept running: a configuration read later may allow the tops, each tick
  // looks at what is in force.
  const int ms = std::max(1, fenetre_.logique().config.DeltatTop) * 1000;
  if (fenetre_.TimerTop->interval() != ms || !fenetre_.TimerTop->isActive()) fenetre_.TimerTop->start(ms);
}

// Toggling the enabled state on each tick makes the button blink at the period. When hidden, the
// button is left enabled, so blinking restarts from a known state.
void TmodesFenetre::tickTop() {
  regleTop();
  if (!top_) return;
  const bool balayage = acquisition_.graphe().ModeAcq == AcqTemps &&
                        acquisition_.controle().etat().etatAcq == eaAttenteResul;
  if (!balayage || !fenetre_.logique().config.TopPermis) {
    top_->hide();
    top_->setEnabled(true);
    return;
  }
  top_->show();
  top_->setEnabled(!top_->isEnabled());
}
