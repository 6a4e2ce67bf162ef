/*
 * Builds the floating, always-on-top PWM window and ties its controls to the TsortiePWM it was
 * given. Each edit changes that object first; apresChangement then redraws the controls from it
 * and sends its command through envoie only while the on/off button is down. montre is the one
 * path from the object into the controls. Showing the window releases the button without sending
 * anything. Closing it sends the stop of both outputs.
 */
#include "ui/outputs/pwm_fenetre.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/link/commandes/commandes.h"
#include "core/outputs/pwm/sortie_pwm.h"
#include "ui/shell/nommage.h"

TPWMForm::TPWMForm(TsortiePWM& pwm, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), pwm_(pwm) {
  nommeControle(this, "Configuration des sorties PWM",
                "Rapport cyclique, fréquence et sortie des sorties à modulation de largeur d'impulsions");
  setWindowTitle("Configuration des sorties PWM");
  auto* g = new QGridLayout(this);

  auto* ld = new QLabel("&Rapport cyclique (%)", this);
  DutySpin = nommeControle(new QSpinBox(this), "DutySpin", "Rapport cyclique en pour cent, 1 à 99");
  DutySpin->setRange(1, 100);
  ld->setBuddy(DutySpin);
  g->addWidget(ld, 0, 0);
  g->addWidget(DutySpin, 0, 1, 1, 2);

  auto* lf = new QLabel("&Fréquence (Hz)", this);
  FrequenceEdit = nommeControle(new QLineEdit(this), "FrequenceEdit", "Fréquence de la sortie en hertz");
  // Read-only: the frequency changes only through the minus and plus buttons.
  FrequenceEdit->setReadOnly(true);
  lf->setBuddy(FrequenceEdit);
  MoinsBtn = nommeControle(new QPushButton("-", this), "Fréquence moins", "Fréquence divisée (1, 2, 5)");
  PlusBtn = nommeControle(new QPushButton("+", this), "Fréquence plus", "Fréquence multipliée (1, 2, 5)");
  g->addWidget(lf, 1, 0);
  g->addWidget(FrequenceEdit, 1, 1);
  auto* hb = new QHBoxLayout;
  hb->addWidget(MoinsBtn);
  hb->addWidget(PlusBtn);
  g->addLayout(hb, 1, 2);

  auto* sortie = new QGroupBox("Sortie", this);
  sortie->setAccessibleName("Sortie");
  auto* hs = new QHBoxLayout(sortie);
  // Index i matches the character '0' or '1' kept in PWMi.
  for (int i = 0; i < 2; ++i) {
    Sortie[i] = nommeControle(new QRadioButton(QString("PWM&%1").arg(i), sortie), QString("PWM%1").arg(i),
                              QString("Module la sortie PWM%1").arg(i));
    hs->addWidget(Sortie[i]);
  }
  g->addWidget(sortie, 2, 0, 1, 3);

  OnOffBtn = nommeControle(new QPushButton("Marche", this), "OnOffBtn", "Sorties PWM inactives");
  OnOffBtn->setCheckable(true);
  OnOffBtn->setToolTip("Sorties PWM inactives");
  g->addWidget(OnOffBtn, 3, 0, 1, 3);

  connect(DutySpin, &QSpinBox::valueChanged, this, [this](int v) { fixeDuty(v); });
  connect(PlusBtn, &QPushButton::clicked, this, [this] { frequencePlus(); });
  connect(MoinsBtn, &QPushButton::clicked, this, [this] { frequenceMoins(); });
  for (int i = 0; i < 2; ++i)
    connect(Sortie[i], &QRadioButton::clicked, this, [this, i] { fixeSortie(i); });
  connect(OnOffBtn, &QPushButton::toggled, this, [this](bool oui) { marche(oui); });
}

void TPWMForm::showEvent(QShowEvent* e) {
  active();
  QWidget::showEvent(e);
}

void TPWMForm::active() {
  // Blocked so that releasing the button here does not run marche(false), which would send both
  // stops on every showing.
  const QSignalBlocker b1(DutySpin), b2(OnOffBtn);
  OnOffBtn->setChecked(false);
  OnOffBtn->setText("Marche");
  montre();
}

void TPWMForm::montre() {
  // Blocked so that setValue does not re-enter fixeDuty and send a command while redrawing.
  const QSignalBlocker b(DutySpin);
  DutySpin->setValue(pwm_.Fduty100);
  FrequenceEdit->setText(QString::number(pwm_.Ffrequence));
  // Any PWMi other than '1' selects PWM0.
  Sortie[pwm_.PWMi == '1' ? 1 : 0]->setChecked(true);
}

void TPWMForm::frequencePlus() {
  // For example, a frequency of 50 passes 100 to serie125; the result goes into the output before
  // the redraw and send.
  pwm_.fixeFrequence(serie125(2 * pwm_.Ffrequence));
  apresChangement();
}

void TPWMForm::frequenceMoins() {
  pwm_.fixeFrequence(serie125(pwm_.Ffrequence / 2));
  apresChangement();
}

void TPWMForm::fixeDuty(int pourcent) {
  pwm_.fixeDuty100(pourcent);
  apresChangement();
}

void TPWMForm::fixeSortie(int n) {
  // The output left stops, so that it never keeps running unseen.
  if (enMarche() && envoie && (n == 1) != (pwm_.PWMi == '1')) envoie(commandes::WPWMarret(pwm_.PWMi));
  pwm_.PWMi = n == 1 ? '1' : '0';
  apresChangement();
}

bool TPWMForm::enMarche() const { return OnOffBtn->isChecked(); }

// Always redraws, then sends only when running. The hint names the output, e.g. PWMi '1' gives
// "Sortie PWM1 active".
void TPWMForm::apresChangement() {
  montre();
  if (!enMarche()) return;
  if (envoie) envoie(pwm_.CodePWM());
  const QString hint = QString("Sortie PWM%1 active").arg(QChar(pwm_.PWMi));
  OnOffBtn->setToolTip(hint);
  OnOffBtn->setAccessibleDescription(hint);
}

void TPWMForm::marche(bool oui) {
  // Called from code too (closing, reconnection), so the button is brought in line under a
  // blocker; otherwise toggled would call marche a second time.
  if (OnOffBtn->isChecked() != oui) {
    const QSignalBlocker b(OnOffBtn);
    OnOffBtn->setChecked(oui);
  }
  OnOffBtn->setText(oui ? "Arrêt" : "Marche");
  if (oui) {
    apresChangement();
    return;
  }
  // Both outputs stop, whatever PWMi holds.
  if (envoie) {
    envoie(commandes::WPWMarret('0'));
    envoie(commandes::WPWMarret('1'));
  }
  OnOffBtn->setToolTip("Sorties PWM inactives");
  OnOffBtn->setAccessibleDescription("Sorties PWM inactives");
}

void TPWMForm::closeEvent(QCloseEvent* e) {
  marche(false);
  QWidget::closeEvent(e);
}
