/*
 * A floating tool window drives an external generator by handing command strings to envoie. The
 * slider position, 0 to 255, becomes kb712::commande, and the radio buttons choose the GammeKB
 * sent in the control word. A sweep, switched by OnOffCB or activeBalayage, runs while Timer is
 * active. On each tick, balayage_.pas() moves the slider, and the slider's valueChanged handler
 * sends the command and updates the label. So the sweep, the user and fixePosition all reach the
 * generator through that one handler.
 */
#include "ui/outputs/kb712_fenetre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <initializer_list>
#include <utility>
#include <QVBoxLayout>

#include "ui/shell/nommage.h"

using commandes::GammeKB;

TKB712Form::TKB712Form(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  nommeControle(this, "Commande du KB 71-2", "Générateur externe piloté par la sortie SA0");
  setWindowTitle("Commande du KB 71-2");
  auto* v = new QVBoxLayout(this);

  FreqTB = nommeControle(new QSlider(Qt::Horizontal, this), "FreqTB", "Fréquence");
  FreqTB->setRange(0, 255);
  FreqTB->setSingleStep(8);
  FreqTB->setPageStep(32);
  FreqTB->setToolTip("Fréquence");
  FreqLabel = nommeControle(new QLabel(this), "FreqLabel", "Fréquence instantanée");
  FreqLabel->setToolTip("Fréquence instantanée");
  v->addWidget(FreqTB);
  v->addWidget(FreqLabel);

  auto* gammes = new QGroupBox("Gamme de fréquence", this);
  gammes->setAccessibleName("Gamme de fréquence");
  auto* hg = new QHBoxLayout(gammes);
  FreqRG = new QButtonGroup(this);
  const struct {
    const char* texte;
    GammeKB g;
  } g[] = {{"50 mHz/5 Hz", GammeKB::mHz50_Hz5},
           {"5 Hz/500 Hz", GammeKB::Hz5_Hz500},
           {"500 Hz/50 kHz", GammeKB::Hz500_kHz50}};
  for (const auto& x : g) {
    auto* r = nommeControle(new QRadioButton(QString::fromUtf8(x.texte), gammes),
                            QString::fromUtf8(x.texte), "Gamme de fréquence du générateur");
    // The middle range starts checked. A button's id is the integer value of its GammeKB, which
    // gamme() reads back through checkedId.
    r->setChecked(x.g == GammeKB::Hz5_Hz500);
    FreqRG->addButton(r, int(x.g));
    hg->addWidget(r);
  }
  v->addWidget(gammes);

  auto* note = new QLabel("Bouton vers générérateur\nBouton Fréquence sur \nBrixo/SA", this);
  note->setAccessibleName("Branchement");
  v->addWidget(note);

  auto* hp = new QHBoxLayout;
  intervalTB = nommeControle(new QSlider(Qt::Horizontal, this), "intervalTB", "Echantillonage");
  intervalTB->setRange(1, 32);
  intervalTB->setToolTip("Echantillonage");
  PeriodeLabel = nommeControle(new QLabel(this), "PeriodeLabel",
                               "Période de répétition  de la variation de fréquence");
  PeriodeLabel->setToolTip("Période de répétition  de la variation de fréquence");
  hp->addWidget(intervalTB, 1);
  hp->addWidget(PeriodeLabel);
  v->addLayout(hp);

  auto* le = new QLabel("Codage fréquence (0..255) en fonction de t (temps réduit de 0 à 1)", this);
  ExpressionEdit = nommeControle(new QLineEdit(QString::fromStdString(balayage_.expression()), this),
                                 "ExpressionEdit",
                                 "Codage fréquence (0..255) en fonction de t (temps réduit de 0 à 1)");
  le->setBuddy(ExpressionEdit);
  v->addWidget(le);
  v->addWidget(ExpressionEdit);
  OnOffCB = nommeControle(new QCheckBox("&active", this), "OnOffCB", "Balayage automatique de la fréquence");
  for (const auto& [c, nom] : std::initializer_list<std::pair<QWidget*, const char*>>{
           {FreqTB, "Fréquence"},
           {intervalTB, "Echantillonage"},
           {PeriodeLabel, "Période de répétition"},
           {ExpressionEdit, "Codage fréquence en fonction de t"},
           {OnOffCB, "Balayage automatique"}})
    c->setAccessibleName(QString::fromUtf8(nom));
  v->addWidget(OnOffCB);

  Timer = new QTimer(this);
  Timer->setInterval(kb712::intervalle(1));
  connect(Timer, &QTimer::timeout, this, [this] { pasBalayage(); });
  // Each slider change, from the user, from the sweep or from fixePosition, sends the frequency
  // command when envoie is set.
  connect(FreqTB, &QSlider::valueChanged, this, [this](int p) {
    if (envoie) envoie(kb712::commande(p));
    majLibelle();
  });
  // A new range only relabels the frequency while the sweep is off. The control word carrying the
  // range is sent only while the sweep runs.
  connect(FreqRG, &QButtonGroup::idClicked, this, [this] {
    majLibelle();
    if (balayageActif() && envoie) envoie(kb712::motControle(gamme()));
  });
  connect(intervalTB, &QSlider::valueChanged, this, [this](int n) {
    Timer->setInterval(kb712::intervalle(n));
    PeriodeLabel->setText(QString::fromStdString(kb712::libellePeriode(n)));
  });
  connect(OnOffCB, &QCheckBox::toggled, this, [this](bool oui) { activeBalayage(oui); });
  PeriodeLabel->setText(QString::fromStdString(kb712::libellePeriode(1)));
  majLibelle();
}

GammeKB TKB712Form::gamme() const { return GammeKB(FreqRG->checkedId()); }

void TKB712Form::majLibelle() {
  FreqLabel->setText(QString::fromStdString(kb712::libelle(FreqTB->value(), gamme())));
}

void TKB712Form::fixePosition(int p) { FreqTB->setValue(p); }

int TKB712Form::position() const { return FreqTB->value(); }

bool TKB712Form::balayageActif() const { return Timer->isActive(); }

// The checkbox is synced with its signals blocked, since toggled calls back into this method. When
// switching on, the expression is parsed first. If it fails to parse, the box is unchecked, the
// message goes to erreur and the timer stays stopped. Otherwise the control word is sent and then
// the timer starts.
void TKB712Form::activeBalayage(bool oui) {
  if (OnOffCB->isChecked() != oui) {
    const QSignalBlocker b(OnOffCB);
    OnOffCB->setChecked(oui);
  }
  if (!oui) {
    Timer->stop();
    return;
  }
  std::string message;
  if (!balayage_.fixeExpression(ExpressionEdit->text().toStdString(), message)) {
    const QSignalBlocker b(OnOffCB);
    OnOffCB->setChecked(false);
    if (erreur) erreur(QString::fromStdString(message));
    return;
  }
  if (envoie) envoie(kb712::motControle(gamme()));
  Timer->start();
}

// This returns false only when the window is hidden or envoie is unset. The control word goes
// before the frequency command, in the same order as in activeBalayage.
bool TKB712Form::renvoie() {
  if (!isVisible() || !envoie) return false;
  if (balayageActif()) envoie(kb712::motControle(gamme()));
  envoie(kb712::commande(position()));
  return true;
}

void TKB712Form::pasBalayage() { fixePosition(balayage_.pas()); }

// The sweep is stopped before ferme is called, so the owner sees a window whose timer no longer
// runs.
void TKB712Form::closeEvent(QCloseEvent* e) {
  activeBalayage(false);
  if (ferme) ferme();
  QWidget::closeEvent(e);
}
