/*
 * Builds the "Point par point" controls in the group's place and keeps them, the point mode's
 * settings and the stored configuration in step. The constructor looks up the point and phase
 * (AcqFiltre) modes, replaces the group's layout by a grid, wires every check box and spin box to
 * applique, then fills them. remplit copies configuration and graph into the controls, then calls
 * applique once. applique writes the controls into the mode and the configuration, copies them to
 * the phase mode with edge capture off, and shows only the controls the current mode uses. The
 * group is refilled each time it is shown.
 */
#include "ui/acquisition/modes/point_fenetre.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/modes/mode_point.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

TpointFenetre::TpointFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  // dynamic_cast yields null when the mode is not a TmodePoint; a null mode_ stops the constructor
  // below and makes applique return at once.
  mode_ = dynamic_cast<TmodePoint*>(&acquisition_.controle().modes().de(AcqPoint));
  filtre_ = dynamic_cast<TmodePoint*>(&acquisition_.controle().modes().de(AcqFiltre));
  groupe_ = fenetre_.findChild<QGroupBox*>("PointGB");
  // Without the group or the point mode no control is made and no filter is installed.
  if (!groupe_ || !mode_) return;
  // A widget holds one layout: the old one goes first, or the grid could not be installed on the
  // group.
  delete groupe_->layout();
  auto* g = new QGridLayout(groupe_);
  g->setContentsMargins(4, 4, 4, 4);
  g->setSpacing(2);
  auto_ = nommeControle(new QCheckBox("&Automatique", groupe_), "Automatique",
                        "Un point est enregistré dès que les valeurs ont assez changé");
  delta_ = nommeControle(new QSpinBox(groupe_), "DeltaPointSE",
                         "% de variation mini pour faire acquérir un point");
  delta_->setAccessibleName("% de variation");
  delta_->setRange(1, 9);
  delta_->setSuffix(" %");
  delta_->setToolTip("% de variation mini pour faire acquérir un point");
  // Changed by its arrows only.
  delta_->findChild<QLineEdit*>()->setReadOnly(true);
  front_ = nommeControle(new QCheckBox("sur &Front", groupe_), "sur Front",
                         "Enregistrement du point courant pour chaque front détecté");
  front_->setToolTip("Enregistrement du point courant pour chaque front détecté");
  labelFront_ = nommeControle(new QLabel("EF0", groupe_), "LabelFront", "Entrée des fronts");
  frontUD_ = nommeControle(new QSpinBox(groupe_), "FrontUD", "Numéro de l'entrée des fronts (EF0 à EF2)");
  frontUD_->setAccessibleName("Entrée des fronts");
  frontUD_->setRange(0, 2);
  frontUD_->findChild<QLineEdit*>()->setReadOnly(true);
  unSurLabel_ = new QLabel("&Un point sur", groupe_);
  unSur_ = nommeControle(new QSpinBox(groupe_), "UnsurNSE", "Un point enregistré pour ce nombre de fronts");
  unSur_->setAccessibleName("Un point sur");
  unSur_->setRange(1, 5);
  unSur_->findChild<QLineEdit*>()->setReadOnly(true);
  // The "&U" of the label then moves the focus to the spin box.
  unSurLabel_->setBuddy(unSur_);
  // The panel is narrow: each check box on a line of its own.
  g->addWidget(auto_, 0, 0, 1, 2);
  g->addWidget(delta_, 1, 1);
  g->addWidget(front_, 2, 0, 1, 2);
  g->addWidget(labelFront_, 3, 0);
  g->addWidget(frontUD_, 3, 1);
  g->addWidget(unSurLabel_, 4, 0);
  g->addWidget(unSur_, 4, 1);
  // Every change ends in applique, which does nothing while remplit is filling the controls.
  for (QCheckBox* c : {auto_, front_}) connect(c, &QCheckBox::toggled, this, [this] { applique(); });
  for (QSpinBox* s : {delta_, frontUD_, unSur_})
    connect(s, &QSpinBox::valueChanged, this, [this] { applique(); });
  // Settings may change while the group is hidden: each Show event refills it.
  groupe_->installEventFilter(this);
  remplit();
}

TpointFenetre::~TpointFenetre() {
  if (groupe_) groupe_->removeEventFilter(this);
}

void TpointFenetre::remplit() {
  const TreglagesConfig& r = fenetre_.logique().config;
  const TgrapheVYK& g = acquisition_.graphe();
  // Each setValue or setChecked fires applique; without this flag the first one would write
  // half-filled controls back over configuration fields not read yet.
  remplissage_ = true;
  auto_->setChecked(r.pointAuto);
  front_->setChecked(r.pointPoincare);
  delta_->setValue(r.pourCentAuto);
  unSur_->setValue(r.unSurN);
  // FrontSynchro holds a character: '2' gives input 2, and anything outside '0'..'2' falls back to
  // EF0.
  frontUD_->setValue(g.FrontSynchro >= '0' && g.FrontSynchro <= '2' ? g.FrontSynchro - '0' : 0);
  remplissage_ = false;
  applique();
}

void TpointFenetre::applique() {
  if (remplissage_ || !mode_) return;
  TreglagesConfig& r = fenetre_.logique().config;
  TreglagePoint& p = mode_->reglage;
  p.automatique = auto_->isChecked();
  p.front = front_->isChecked();
  p.pourCent = delta_->value();
  p.entreeFront = frontUD_->value();
  p.unSur = unSur_->value();
  r.pointAuto = p.automatique;
  r.pointPoincare = p.front;
  r.pourCentAuto = p.pourCent;
  r.unSurN = p.unSur;
  if (filtre_) {
    // The phase mode records with the same percentage and one-in-N settings.
    filtre_->reglage = p;
    filtre_->reglage.front = false;  // no edge capture in the phase mode
  }
  TgrapheVYK& g = acquisition_.graphe();
  // Edge controls count only outside the phase mode, which has no "sur Front".
  const bool fronts = p.front && g.ModeAcq != AcqFiltre;
  labelFront_->setText(QString("EF%1").arg(p.entreeFront));
  front_->setVisible(g.ModeAcq != AcqFiltre);
  // With "Automatique" and "sur Front" both on in point mode, the percentage is hidden and the
  // edge input and "Un point sur" are shown.
  delta_->setVisible(p.automatique && !fronts);
  for (QWidget* w : std::initializer_list<QWidget*>{labelFront_, frontUD_, unSurLabel_, unSur_})
    w->setVisible(fronts);
  if (g.ModeAcq == AcqPoint) {
    // Only the point mode writes the edge input into the graph: input 1 gives '1'.
    g.FrontSynchro = char('0' + p.entreeFront);
    fenetre_.vue().afficheStatut(0, mode_->texteStatut());
  } else if (g.ModeAcq == AcqFiltre && filtre_) {
    fenetre_.vue().afficheStatut(0, filtre_->texteStatut());
  }
  traceProgramme(QString("point: auto %1 %2 %, front %3 EF%4 un sur %5")
                     .arg(p.automatique).arg(p.pourCent).arg(p.front).arg(p.entreeFront).arg(p.unSur));
}

bool TpointFenetre::eventFilter(QObject* objet, QEvent* e) {
  if (objet == groupe_ && e->type() == QEvent::Show) remplit();
  // Returning false lets the Show event reach the group as usual.
  return false;
}
