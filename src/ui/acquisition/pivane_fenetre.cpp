/*
 * Holds the optical fork's settings dialog and the settings-panel box that opens it. TPivaneCfg
 * fills its controls from the Tpivane channel, and majVisibilite shows only the controls that
 * apply to the chosen sensor type and mode. While the dialog is open, a 250 ms timer polls the
 * link to test the fork's wiring; "OK" writes the controls back through applique, and destroying
 * the dialog stops the timer and sends the channel's stop command. TpivaneFenetre adds the
 * auto-stop controls to the "PivaneGB" box and writes their changes straight into the graph's
 * pivane. It also makes that box and the channel box open the dialog between
 * DebutLectureParametres and AfficheReglage.
 */
#include "ui/acquisition/pivane_fenetre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/numbers/nombres.h"
#include "core/counters/pivane/pivane.h"
#include "core/link/liaison.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/trace.h"
#include "ui/shell/nommage.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/boite_cliquable.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

// A lamp, not a button: disabled so the user cannot click it, red while unchecked and green once
// testeFourche checks it.
QToolButton* indicateur(QWidget* parent, const QString& texte, const QString& nom) {
  auto* b = nommeControle(new QToolButton(parent), nom, "Témoin du test de la fourche");
  b->setText(texte);
  b->setCheckable(true);
  b->setEnabled(false);
  b->setStyleSheet("QToolButton { background: #c00000; color: white; min-width: 28px; }"
                   " QToolButton:checked { background: #00a000; }");
  return b;
}

}  // namespace

TPivaneCfg::TPivaneCfg(Tpivane& pivane, TLiaison& liaison, bool pux, QWidget* parent)
    : QDialog(parent), p_(pivane), liaison_(liaison), pux_(pux) {
  fixeContexteAide(this, aide::fourche);
  setWindowTitle("Fourche optique");
  setObjectName("PivaneCfg");
  setAccessibleName("Fourche optique");
  setAccessibleDescription("Réglages de la fourche optique");
  auto* v = new QVBoxLayout(this);

  auto* f = new QFormLayout;
  demiPeriodeLabel_ = new QLabel("Demi période", this);
  demiPeriode_ = nommeControle(new QLineEdit(QString::fromStdString(formatNombre(p_.TraitPivaneE)), this),
                       "Demi période", "Valeur d'un pas de la réglette ou du disque");
  demiPeriodeLabel_->setBuddy(demiPeriode_);
  f->addRow(demiPeriodeLabel_, demiPeriode_);
  symbole_ = nommeControle(new QLineEdit(QString::fromStdString(p_.nom), this), "Symbole", "Symbole de la grandeur");
  symbole_->setMaxLength(8);
  auto* symboleLabel = new QLabel("&Symbole", this);
  symboleLabel->setBuddy(symbole_);
  f->addRow(symboleLabel, symbole_);
  entree_ = nommeControle(new QComboBox(this), "Entrée de la fourche", "Entrée de front reliée à la fourche");
  // With a pux, the four inputs are listed but the box is disabled, so the dialog keeps the
  // channel's EFi; EBi then follows from it.
  if (pux_) {
    for (const char* e : {"EF0 prise G", "EF1 prise H", "EF2 prise I", "EF3 prise J"}) entree_->addItem(e);
    entree_->setEnabled(false);
  } else {
    entree_->addItems({"EF0 prise A", "EF1 prise B"});
  }
  // A stored input beyond the list falls back to the last entry: EFi 3 without a pux (two entries)
  // selects index 1.
  entree_->setCurrentIndex(std::min<int>(p_.EFi, entree_->count() - 1));
  f->addRow("Entrée", entree_);
  v->addLayout(f);

  auto* type = nommeControle(new QGroupBox("Type de capteur", this), "Type de capteur");
  auto* th = new QHBoxLayout(type);
  lineaire_ = nommeControle(new QRadioButton("Linéaire", type), "Linéaire");
  angulaire_ = nommeControle(new QRadioButton("Angulaire", type), "Angulaire");
  th->addWidget(lineaire_);
  th->addWidget(angulaire_);
  (p_.modeAngulaire() ? angulaire_ : lineaire_)->setChecked(true);
  v->addWidget(type);
  uniteGB_ = nommeControle(new QGroupBox("&Unité", this), "Unité");
  auto* uh = new QHBoxLayout(uniteGB_);
  degre_ = nommeControle(new QRadioButton("degré", uniteGB_), "degré");
  radian_ = nommeControle(new QRadioButton("radian", uniteGB_), "radian");
  uh->addWidget(degre_);
  uh->addWidget(radian_);
  (p_.modeRadian() ? radian_ : degre_)->setChecked(true);
  v->addWidget(uniteGB_);

  auto* mode = nommeControle(new QGroupBox("Mode de fonctionnement", this), "Mode de fonctionnement");
  auto* mv = new QVBoxLayout(mode);
  oscillation_ = nommeControle(new QRadioButton("Détection du sens (oscillations par ex.)", mode), "Oscillations");
  chute_ = nommeControle(new QRadioButton("Sens unique (chute par ex.)", mode), "Chute");
  mv->addWidget(oscillation_);
  mv->addWidget(chute_);
  (p_.chute() ? chute_ : oscillation_)->setChecked(true);
  v->addWidget(mode);

  // Only one of the two pages below is visible at a time, depending on the mode; majVisibilite
  // switches them.
  pageChute_ = new QWidget(this);
  auto* cv = new QVBoxLayout(pageChute_);
  cv->setContentsMargins(0, 0, 0, 0);
  negatif_ = nommeControle(new QCheckBox(QString::fromStdString(p_.nom) + " négatif", pageChute_), "Négatif",
                   "Positions comptées vers le bas");
  negatif_->setChecked(p_.Negatif);
  cv->addWidget(negatif_);
  cv->addWidget(new QLabel("La première valeur est à zéro", pageChute_));
  v->addWidget(pageChute_);

  pageOscillation_ = new QWidget(this);
  auto* ov = new QVBoxLayout(pageOscillation_);
  ov->setContentsMargins(0, 0, 0, 0);
  pasEntier_ = nommeControle(new QCheckBox("Pas entier", pageOscillation_), "Pas entier",
                     "Ne garder qu'un événement sur deux");
  synchro_ = nommeControle(new QCheckBox("Synchro à zéro", pageOscillation_), "Synchro à zéro",
                   "Commencer l'enregistrement à un passage par zéro");
  montant_ = nommeControle(new QCheckBox("Synchro montant", pageOscillation_), "Synchro montant",
                   "Passage par zéro en montant");
  pasEntier_->setChecked(p_.PasEntier);
  synchro_->setChecked(p_.Synchro);
  montant_->setChecked(p_.Montant);
  for (QWidget* w : {pasEntier_, synchro_, montant_}) ov->addWidget(w);
  ov->addWidget(new QLabel("Le zéro correspond", pageOscillation_));
  ov->addWidget(new QLabel("à la moyenne", pageOscillation_));
  arretGB_ = nommeControle(new QGroupBox("Arrêt automatique en mode oscillations", pageOscillation_),
                   "Arrêt automatique en mode oscillations");
  auto* ah = new QHBoxLayout(arretGB_);
  oscilMin_ = nommeControle(new QSpinBox(arretGB_), "Nombre de points mini par période");
  oscilMin_->setRange(4, 16);
  // A stored count outside the spin box's range shows as the nearest bound, for example 20 shows
  // as 16.
  oscilMin_->setValue(std::clamp(p_.OscilMin, 4, 16));
  auto* ol = new QLabel("Nombre de points mini par période", arretGB_);
  ol->setBuddy(oscilMin_);
  ah->addWidget(ol);
  ah->addWidget(oscilMin_);
  ov->addWidget(arretGB_);
  v->addWidget(pageOscillation_);

  auto* test = nommeControle(new QGroupBox("Test de la fourche", this), "Test de la fourche");
  auto* tv = new QVBoxLayout(test);
  auto* ind = new QHBoxLayout;
  monte_ = indicateur(test, "\u2191", "Témoin montée");
  descend_ = indicateur(test, "\u2193", "Témoin descente");
  eb_ = indicateur(test, "EB", "Témoin EB");
  position_ = nommeControle(new QLabel("0", test), "Position de la fourche");
  for (QWidget* w : {static_cast<QWidget*>(monte_), static_cast<QWidget*>(descend_),
                     static_cast<QWidget*>(eb_), static_cast<QWidget*>(position_)})
    ind->addWidget(w);
  tv->addLayout(ind);
  tv->addWidget(new QLabel("Déplacer la réglette dans les deux sens", test));
  tv->addWidget(new QLabel("Deux boutons rouges : fourche non branchée ?", test));
  tv->addWidget(new QLabel(pux_ ? "Un bouton rouge : EF OK ; erreur sur EB"
                                : "Un bouton rouge : EF OK ; erreur sur EB5 (prise E)",
                           test));
  tv->addWidget(new QLabel("Deux boutons verts : OK", test));
  v->addWidget(test);

  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  v->addWidget(boutons);
  // The controls are written into the channel before the dialog closes, so the caller sees them
  // once exec returns.
  connect(boutons, &QDialogButtonBox::accepted, this, [this] {
    applique();
    accept();
  });
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Only these toggles change which controls apply, so only they re-run majVisibilite.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(lineaire_), static_cast<QAbstractButton*>(angulaire_),
                             static_cast<QAbstractButton*>(chute_), static_cast<QAbstractButton*>(oscillation_),
                             static_cast<QAbstractButton*>(synchro_)})
    connect(b, &QAbstractButton::toggled, this, [this] { majVisibilite(); });
  connect(symbole_, &QLineEdit::textChanged, this,
          [this](const QString& s) { negatif_->setText(s + " négatif"); });
  // This is connected after setCurrentIndex and before the timer exists, so filling the box never
  // calls demarreTest while test_ is still null.
  connect(entree_, &QComboBox::currentIndexChanged, this, [this] { demarreTest(); });
  majVisibilite();

  // The timer must exist before the first demarreTest, which starts it.
  test_ = new QTimer(this);
  test_->setInterval(250);
  connect(test_, &QTimer::timeout, this, [this] { testeFourche(); });
  demarreTest();
}

// The polling stops first, so no tick can reach the link after the stop command has been sent.
TPivaneCfg::~TPivaneCfg() {
  test_->stop();
  const std::string arret = p_.stopPivane();
  if (!arret.empty() && liaison_.BrixoPresent) liaison_.ecritBrixo(arret);
}

// The sensor type is read before chute forces "Linéaire", but the unit box re-reads it afterwards.
// The half period is hidden only in linear oscillation mode, and "Synchro montant" only shows
// under "Synchro à zéro".
void TPivaneCfg::majVisibilite() {
  const bool angulaire = angulaire_->isChecked();
  const bool chute = chute_->isChecked();
  if (chute) lineaire_->setChecked(true);
  angulaire_->setEnabled(!chute);
  uniteGB_->setVisible(angulaire_->isChecked());
  demiPeriode_->setVisible(angulaire || chute);
  demiPeriodeLabel_->setVisible(angulaire || chute);
  pageChute_->setVisible(chute);
  pageOscillation_->setVisible(!chute);
  montant_->setVisible(synchro_->isChecked());
}

// The chosen input goes into the channel right away, before "OK", so the test reads the fork the
// user selected. With a pux, input 1 gives EBi 3. Without a link nothing is sent and the timer
// never starts, so the lamps stay red.
void TPivaneCfg::demarreTest() {
  if (!liaison_.BrixoPresent) return;
  const int e = std::max(entree_->currentIndex(), 0);
  p_.EFi = static_cast<std::uint8_t>(e);
  if (pux_) p_.EBi = static_cast<std::uint8_t>(2 * e + 1);
  liaison_.ecritBrixo(p_.codeCodeurInc());
  liaison_.ecritBrixo("WRPOSITION");
  // The next reading is compared with 30000, and the displayed position is taken relative to
  // 30000.
  dernierePosition_ = 30000;
  test_->start();
}

// On each tick a reading is ignored unless the link reports a sure reply. A rise lights "up" and a
// fall lights "down", and neither is ever turned off here, so two green arrows mean the fork has
// moved both ways. For example, a previous value of 30000 and a reading of 30003 light "up" and
// show 3.
void TPivaneCfg::testeFourche() {
  if (!liaison_.BrixoPresent) return;
  const int position = liaison_.getWord("WLPOSITION");
  if (!liaison_.reponseSure()) return;
  if (position > dernierePosition_) monte_->setChecked(true);
  if (position < dernierePosition_) descend_->setChecked(true);
  dernierePosition_ = position;
  position_->setText(QString::number(position - 30000));
  const int bit = liaison_.getByte("WEBIT " + std::to_string(p_.EBi));
  // EB is green when the bit reads 0 and red otherwise; an unsure reply leaves it as it was.
  if (liaison_.reponseSure()) eb_->setChecked(bit == 0);
}

// A half period that does not parse, or that is zero, negative or infinite, leaves the stored
// value unchanged. An empty symbol keeps the old name.
void TPivaneCfg::applique() {
  double d = 0;
  if (essaieTexteVersReel(demiPeriode_->text().trimmed().toStdString(), d) && d > 0 && std::isfinite(d))
    p_.TraitPivaneE = d;
  // In fall mode the type and unit are left as stored, since the dialog forces "Linéaire" there
  // anyway.
  p_.setChute(chute_->isChecked());
  if (!chute_->isChecked()) {
    p_.setModeAngulaire(angulaire_->isChecked());
    if (angulaire_->isChecked()) p_.setModeRadian(radian_->isChecked());
    if (angulaire_->isChecked() && essaieTexteVersReel(demiPeriode_->text().trimmed().toStdString(), d) &&
        d > 0 && std::isfinite(d))
      p_.TraitPivaneE = d;
  }
  if (!symbole_->text().trimmed().isEmpty()) p_.nom = symbole_->text().trimmed().toStdString();
  p_.Negatif = negatif_->isChecked();
  p_.PasEntier = pasEntier_->isChecked();
  p_.Synchro = synchro_->isChecked();
  p_.Montant = montant_->isChecked();
  p_.OscilMin = oscilMin_->value();
  p_.EFi = static_cast<std::uint8_t>(std::max(entree_->currentIndex(), 0));
  // With a pux, EBi is derived again from the saved input, for example EFi 2 gives EBi 5.
  if (pux_) p_.EBi = static_cast<std::uint8_t>(2 * p_.EFi + 1);
}

// ---------------------------------------------------------------------------

TpivaneFenetre::TpivaneFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  // Without a "PivaneGB" box nothing is built and every control pointer stays null.
  boite_ = fenetre_.findChild<QGroupBox*>("PivaneGB");
  if (!boite_) return;
  auto* l = qobject_cast<QVBoxLayout*>(boite_->layout());
  TgrapheVYK& g = acquisition_.graphe();
  PivaneAutoCB = nommeControle(new QCheckBox("Arrêt auto. après", boite_), "Arrêt auto. après",
                       "Arrêt automatique de l'enregistrement après une durée");
  PivaneAutoCB->setChecked(g.pivane->ArretAuto);
  auto* h = new QHBoxLayout;
  PivaneSE = nommeControle(new QSpinBox(boite_), "Secondes avant l'arrêt", "Durée avant l'arrêt automatique");
  PivaneSE->setRange(1, 60);
  // A stored duration outside 1 to 60 seconds shows as the nearest bound.
  PivaneSE->setValue(std::clamp(g.dureeArretPivane, 1, 60));
  h->addWidget(PivaneSE);
  h->addWidget(new QLabel("secondes", boite_));
  ChuteLabel = nommeControle(new QLabel("Chute", boite_), "Chute", "Mode chute de la fourche");
  ChuteLabel->setVisible(g.pivane->chute());
  // If the box has no vertical layout, the controls are created but not placed.
  if (l) {
    l->addWidget(PivaneAutoCB);
    l->addLayout(h);
    l->addWidget(ChuteLabel);
  }
  // These settings bypass the dialog: each change goes straight into the graph, with no "OK".
  QObject::connect(PivaneAutoCB, &QCheckBox::toggled, this,
                   [this](bool on) { acquisition_.graphe().pivane->ArretAuto = on; });
  QObject::connect(PivaneSE, &QSpinBox::valueChanged, this,
                   [this](int n) { acquisition_.graphe().dureeArretPivane = n; });
  new TBoiteCliquable(boite_, "Cliquer (ou Entrée) pour régler la fourche optique", [this] { ouvreDialogue(); });
  // Its channel box opens the same dialog.
  if (auto* voie = fenetre_.findChild<QGroupBox*>("PivaneVoieGB"))
    new TBoiteCliquable(voie, "Cliquer (ou Entrée) pour régler la fourche optique", [this] { ouvreDialogue(); });
}

// The dialog lives on the stack, so its destructor, and with it the fork's stop command, runs
// after AfficheReglage on return. The "Chute" label is refreshed from the channel whatever the
// outcome.
bool TpivaneFenetre::ouvreDialogue() {
  TcontroleAcquisition& c = acquisition_.controle();
  TgrapheVYK& g = acquisition_.graphe();
  c.DebutLectureParametres();
  // The link's PuxActif chooses between the four pux inputs and the two standard ones.
  TPivaneCfg d(*g.pivane, fenetre_.liaison(), fenetre_.liaison().PuxActif, &fenetre_);
  traceProgramme("fourche: dialogue ouvert");
  const bool ok = d.exec() == QDialog::Accepted;
  traceProgramme(ok ? "fourche: OK" : "fourche: abandon");
  ChuteLabel->setVisible(g.pivane->chute());
  // The settings are applied again either way (the test changed the count).
  c.AfficheReglage();
  return ok;
}
