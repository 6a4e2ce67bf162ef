/*
 * Edits the analog output's levels on copies (debut_, fin_, deltat_ and sai_), so "Cancel" leaves
 * the channel untouched and "OK" writes the copies through applique. The two scroll bars show the
 * start and end of the current ramp. Moving them updates the copies, keeps neighbouring ramps
 * joined when "Continuité" is checked, and sends the start code to the converter through
 * envoieDebut. While montreRampe loads a ramp, montre_ is set so the scroll bars' handlers neither
 * write back nor send.
 */
#include "ui/acquisition/sortie_ana_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/numbers/nombres.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"
#include "ui/widgets/syntaxe_dlg.h"

namespace {

// Each bar holds a converter code from 0 to 255, moving by 10 a page.
QScrollBar* barre(QWidget* parent, const QString& nom) {
  auto* b = nommeControle(new QScrollBar(Qt::Horizontal, parent), nom, "Code de 0 à 255 du niveau " + nom);
  b->setRange(0, 255);
  b->setPageStep(10);
  // A level, not a page: Right, Up, Page Up and the wheel raise it (a
  // scroll bar's own keys run the other way).
  b->setInvertedControls(false);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace

TSortieAnaDlg::TSortieAnaDlg(TsortieAnalogique& sortie, TLiaison& liaison, QWidget* parent)
    : QDialog(parent), s_(sortie), liaison_(liaison) {
  fixeContexteAide(this, aide::sortieAnalogique);
  setWindowTitle("Sortie analogique");
  setObjectName("SortieAnaDlg");
  setAccessibleName("Sortie analogique");
  setAccessibleDescription("Réglages de la sortie analogique et de ses rampes");
  // The step duration is in milliseconds and is kept between 100 and 10000. Any output other than
  // '1' is treated as '0'.
  debut_ = s_.DebutSortie;
  fin_ = s_.FinSortie;
  deltat_ = std::clamp(s_.DeltatSA, 100, 10000);
  sai_ = s_.SAi == '1' ? '1' : '0';
  auto* v = new QVBoxLayout(this);

  auto* voie = nommeControle(new QGroupBox("&Voie", this), "Voie", "Sortie utilisée");
  auto* vh = new QHBoxLayout(voie);
  sa0_ = nommeControle(new QRadioButton("SA&0", voie), "SA0", "Sortie 0 à 5 V");
  sa1_ = nommeControle(new QRadioButton("SA&1", voie), "SA1", "Sortie -5 à +5 V");
  vh->addWidget(sa0_);
  vh->addWidget(sa1_);
  (sai_ == '1' ? sa1_ : sa0_)->setChecked(true);
  v->addWidget(voie);

  auto* f = new QFormLayout;
  DebutSB = barre(this, "Début");
  DebutEdit = nommeControle(new QLineEdit(this), "Valeur du début");
  DebutEdit->setReadOnly(true);
  auto* dl = new QLabel("&Début", this);
  dl->setBuddy(DebutSB);
  auto* dh = new QHBoxLayout;
  dh->addWidget(DebutSB, 1);
  dh->addWidget(DebutEdit);
  f->addRow(dl, dh);
  FinSB = barre(this, "Fin");
  FinEdit = nommeControle(new QLineEdit(this), "Valeur de la fin");
  FinEdit->setReadOnly(true);
  auto* fl = new QLabel("&Fin", this);
  fl->setBuddy(FinSB);
  auto* fh = new QHBoxLayout;
  fh->addWidget(FinSB, 1);
  fh->addWidget(FinEdit);
  f->addRow(fl, fh);
  symbole_ = nommeControle(new QLineEdit(QString::fromStdString(s_.nom), this), "Symbole", "Symbole de la sortie");
  symbole_->setMaxLength(8);
  auto* sl = new QLabel("&Symbole", this);
  sl->setBuddy(symbole_);
  f->addRow(sl, symbole_);
  DeltatEdit = nommeControle(new QLineEdit(this), "DeltatSA", "Durée d'un pas de la rampe");
  DeltatEdit->setReadOnly(true);
  auto* moins = nommeControle(new QToolButton(this), "Pas plus court", "Diminue la durée d'un pas de 0,1 s");
  auto* plus = nommeControle(new QToolButton(this), "Pas plus long", "Augmente la durée d'un pas de 0,1 s");
  moins->setArrowType(Qt::DownArrow);
  plus->setArrowType(Qt::UpArrow);
  auto* th = new QHBoxLayout;
  th->addWidget(DeltatEdit, 1);
  th->addWidget(moins);
  th->addWidget(plus);
  f->addRow("DeltatSA", th);
  v->addLayout(f);

  etalonnage_ = nommeControle(new QCheckBox("Etalonnage", this), "Etalonnage", "Expression d'étalonnage de la sortie");
  expression_ = nommeControle(new QLineEdit(QString::fromStdString(s_.expression()), this), "Expression",
                      "Valeur en fonction de la tension V");
  SyntaxeBtn = nommeControle(new QToolButton(this), "Syntaxe", "Opérateurs et fonctions permis");
  SyntaxeBtn->setText("?");
  SyntaxeBtn->setFocusPolicy(Qt::StrongFocus);
  syntaxe = [](QWidget* p) { montreSyntaxe(p); };
  // Calibration starts checked exactly when the channel already has an expression.
  etalonnage_->setChecked(!s_.expression().empty());
  expression_->setVisible(etalonnage_->isChecked());
  SyntaxeBtn->setVisible(etalonnage_->isChecked());
  v->addWidget(etalonnage_);
  auto* eh = new QHBoxLayout;
  eh->addWidget(expression_, 1);
  eh->addWidget(SyntaxeBtn);
  v->addLayout(eh);

  auto* rampes = nommeControle(new QGroupBox("Rampes", this), "Rampes");
  auto* rf = new QFormLayout(rampes);
  NombreRampes = nommeControle(new QSpinBox(rampes), "Nombre de rampes");
  NombreRampes->setRange(1, 4);
  // The spin box allows up to 4 ramps, while the arrays hold 6; rampe() clamps indices to the
  // arrays.
  NombreRampes->setValue(std::clamp(s_.NbreRampes, 1, 4));
  RampeCourante = nommeControle(new QSpinBox(rampes), "Rampe courante");
  RampeCourante->setRange(1, NombreRampes->value());
  Continuite = nommeControle(new QCheckBox("Continuité", rampes), "Continuité",
                     "Chaque rampe commence où la précédente finit");
  rf->addRow("Nombre", NombreRampes);
  rf->addRow("Courante", RampeCourante);
  rf->addRow(Continuite);
  v->addWidget(rampes);

  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  v->addWidget(boutons);

  connect(boutons, &QDialogButtonBox::accepted, this, [this] {
    applique();
    accept();
  });
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(boutons, &QDialogButtonBox::helpRequested, this, [this] {
    // Nothing happens unless the owner has set aide.
    if (aide) aide(9);
  });
  // Only SA0 is connected: choosing SA1 unchecks it, which sets '1'. The levels are then shown in
  // the new output's units, and its start code is sent to it.
  connect(sa0_, &QRadioButton::toggled, this, [this](bool on) {
    sai_ = on ? '0' : '1';
    afficheNiveaux();
    envoieDebut();
  });
  // With "Continuité", moving the start of ramp 2 to 200 also sets the end of ramp 1 to 200; the
  // first ramp has no predecessor.
  connect(DebutSB, &QScrollBar::valueChanged, this, [this](int c) {
    if (montre_) return;
    const int r = rampe();
    debut_[std::size_t(r)] = std::int16_t(c);
    if (Continuite->isChecked() && r > 0) fin_[std::size_t(r - 1)] = std::int16_t(c);
    afficheNiveaux();
    envoieDebut();
  });
  connect(FinSB, &QScrollBar::valueChanged, this, [this](int c) {
    if (montre_) return;
    const int r = rampe();
    fin_[std::size_t(r)] = std::int16_t(c);
    // The end carries over to the next ramp's start only when that ramp exists, so the last ramp's
    // end changes nothing else.
    if (Continuite->isChecked() && r + 1 < NombreRampes->value()) debut_[std::size_t(r + 1)] = std::int16_t(c);
    afficheNiveaux();
    envoieDebut();
  });
  connect(moins, &QToolButton::clicked, this, [this] {
    // The duration moves by 0.1 s and stops at 0.1 s and 10 s, for example 1000 ms going to 900
    // ms.
    if (deltat_ > 100) deltat_ -= 100;
    afficheNiveaux();
  });
  connect(plus, &QToolButton::clicked, this, [this] {
    if (deltat_ < 10000) deltat_ += 100;
    afficheNiveaux();
  });
  connect(etalonnage_, &QCheckBox::toggled, expression_, &QWidget::setVisible);
  connect(etalonnage_, &QCheckBox::toggled, SyntaxeBtn, &QWidget::setVisible);
  connect(SyntaxeBtn, &QToolButton::clicked, this, [this] {
    if (syntaxe) syntaxe(this);
  });
  // Lowering the maximum can pull the current ramp down, and that change fires montreRampe.
  connect(NombreRampes, &QSpinBox::valueChanged, this, [this](int n) {
    RampeCourante->setMaximum(n);
    RampeCourante->setVisible(n > 1);
  });
  connect(RampeCourante, &QSpinBox::valueChanged, this, [this] { montreRampe(); });
  connect(Continuite, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) return;
    // Switching continuity on joins every ramp to the previous one, for example an end of 200 for
    // ramp 1 makes ramp 2 start at 200. Switching it off changes no level.
    for (int r = 1; r < NombreRampes->value(); ++r) debut_[std::size_t(r)] = fin_[std::size_t(r - 1)];
    montreRampe();
  });
  RampeCourante->setVisible(NombreRampes->value() > 1);
  montreRampe();
  envoieDebut();
}

// Zero-based index of the ramp shown, clamped to the arrays' six entries.
int TSortieAnaDlg::rampe() const { return std::clamp(RampeCourante->value() - 1, 0, 5); }

// The flag makes the scroll bars' handlers return early, so loading a ramp neither rewrites the
// copies nor sends a code. The texts are refreshed here because those handlers skipped doing so.
void TSortieAnaDlg::montreRampe() {
  montre_ = true;
  DebutSB->setValue(debut_[std::size_t(rampe())]);
  FinSB->setValue(fin_[std::size_t(rampe())]);
  montre_ = false;
  afficheNiveaux();
}

// The channel's output is swapped for the one being edited only while the values are converted, so
// the units follow the radio buttons but the channel itself is unchanged until "OK". A duration of
// 1500 shows as 1.50 s.
void TSortieAnaDlg::afficheNiveaux() {
  const char avant = s_.SAi;
  s_.SAi = sai_;
  DebutEdit->setText(QString::fromStdString(s_.formatUnite(s_.ValeurReal(DebutSB->value()))));
  FinEdit->setText(QString::fromStdString(s_.formatUnite(s_.ValeurReal(FinSB->value()))));
  s_.SAi = avant;
  DeltatEdit->setText(QString::fromStdString(formatFixe(deltat_ / 1000.0, 2)) + " s");
}

// The converter follows the start being edited at once.
void TSortieAnaDlg::envoieDebut() {
  if (liaison_.BrixoPresent) liaison_.ecritBrixo(commandes::WDAC(sai_, DebutSB->value()));
}

// The expression is cleared when calibration is unchecked, and an empty symbol keeps the old name.
// calcVecteur runs last, once every field has been written.
void TSortieAnaDlg::applique() {
  s_.active = true;
  s_.setExpression(etalonnage_->isChecked() ? expression_->text().trimmed().toStdString() : "");
  if (!symbole_->text().trimmed().isEmpty()) s_.nom = symbole_->text().trimmed().toStdString();
  s_.NbreRampes = NombreRampes->value();
  s_.SAi = sai_;
  s_.DebutSortie = debut_;
  s_.FinSortie = fin_;
  s_.DeltatSA = deltat_;
  s_.calcVecteur();
}
