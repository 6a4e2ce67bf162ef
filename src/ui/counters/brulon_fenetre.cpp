/*
 * Shows the help of the ultrasound timing box and connects the box to it. TAideBrulonDlg joins the
 * text lines into one focusable, selectable label above an OK button. TbrulonFenetre finds the
 * "BrulonGB" box in the main window, names it and adds a hidden red "!" error button to its
 * layout. It then makes the box and its "LabelVoie12" value clickable. Both the box and the button
 * call BrulonGBClick, which runs the help modally and points to it only while it is shown.
 */
#include "ui/counters/brulon_fenetre.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/counters/frequence/brulon.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/boite_cliquable.h"
#include "core/shell/aide.h"

namespace {

// The help context attached to the dialog through TFenetreAide::fixeContexte.
constexpr int contexteUltrasons = aide::ultrasons;

const char* const lignesAide[] = {
    "Le micro 1 est celui qui doit être le plus proche de la source sonore ",
    "(claquette en bois). ",
    "C'est celui-ci qui va permettre de synchroniser le départ de la mesure.",
    "Lorsque l'onde sonore arrive sur le micro 2, le module donne le retard de ",
    "l'onde par rapport au moment où elle est arrivée sur le micro 1.",
    "",
    "Lorsque le voyant rouge de droite de la prise DB15 s'allume,",
    "vous avez cinq secondes pour effectuer le CLAP avec la claquette en bois",
};

}  // namespace

TAideBrulonDlg::TAideBrulonDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Aide BRULON");
  setObjectName("AideBrulonDlg");
  setAccessibleName(windowTitle());
  TFenetreAide::fixeContexte(this, contexteUltrasons);
  setAccessibleDescription(QString::fromUtf8("Comment mesurer le retard du son entre deux micros"));
  auto* v = new QVBoxLayout(this);
  QString texte;
  // Each entry gets its own newline, and the empty entry makes a blank line between the two
  // paragraphs.
  for (const char* l : lignesAide) texte += QString::fromUtf8(l) + "\n";
  // Removes the newline after the last line.
  texte.chop(1);
  auto* lignes = nommeControle(new QLabel(texte, this), "Explication", texte);
  // Read by the screen reader and the keyboard, line by line.
  lignes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  lignes->setFocusPolicy(Qt::StrongFocus);
  v->addWidget(lignes);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = boutons->button(QDialogButtonBox::Ok);
  nommeControle(ok, "OK", QString::fromUtf8("Ferme l'aide"));
  ok->setDefault(true);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  v->addWidget(boutons);
  // Set last, after the label took StrongFocus, so the dialog opens with OK focused.
  ok->setFocus();
}

TAideBrulonDlg::~TAideBrulonDlg() = default;

// ---------------------------------------------------------------------------

TbrulonFenetre::TbrulonFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre&)
    : QObject(nullptr), fenetre_(fenetre) {
  boite_ = fenetre_.findChild<QGroupBox*>("BrulonGB");
  // Without the box nothing is built and ErreurBtn stays null, yet BrulonGBClick still works if it
  // is called.
  if (!boite_) return;
  boite_->setTitle("Brulon");
  boite_->setAccessibleName(QString::fromUtf8("Brulon (voie 12)"));
  boite_->setAccessibleDescription(
      QString::fromUtf8("Retard du son entre les deux micros ; Entrée : aide"));
  boite_->setStatusTip(QString::fromUtf8("cliquer pour l'aide"));
  ErreurBtn = nommeControle(new QToolButton(boite_), "ErreurBrulonBtn", QString::fromUtf8(erreurBrulon));
  ErreurBtn->setAccessibleName(QString::fromUtf8("Erreur de mesure des ultrasons"));
  ErreurBtn->setToolTip(QString::fromUtf8(erreurBrulon));
  ErreurBtn->setText("!");
  ErreurBtn->setStyleSheet("QToolButton { background: #c00000; color: white; font-weight: bold; }");
  // Hidden at the start; nothing here shows it.
  ErreurBtn->setVisible(false);
  // The button joins the box's layout only when the box has one.
  if (auto* l = boite_->layout()) l->addWidget(ErreurBtn);
  connect(ErreurBtn, &QToolButton::clicked, this, [this] { BrulonGBClick(); });
  auto* clic = new TBoiteCliquable(boite_, QString::fromUtf8("Clic : aide"), [this] { BrulonGBClick(); });
  if (auto* valeur = boite_->findChild<QLabel*>("LabelVoie12")) clic->ajouteEtiquette(valeur);
}

TbrulonFenetre::~TbrulonFenetre() = default;

void TbrulonFenetre::BrulonGBClick() {
  // A second click while the help is already open does nothing.
  if (dialogue_) return;
  TAideBrulonDlg dialogue(&fenetre_);
  // Points to the dialog on the stack and is reset as soon as exec returns, so it never outlives
  // the dialog.
  dialogue_ = &dialogue;
  traceProgramme("brulon: aide ouverte");
  dialogue.exec();
  dialogue_ = nullptr;
}
