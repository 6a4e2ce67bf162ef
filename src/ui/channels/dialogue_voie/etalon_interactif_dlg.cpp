/*
 * Calibrates a channel interactively by two points. While the dialog is shown and the interface is
 * present, a 250 ms timer reads the channel's input and shows the code on the first gauge. After
 * "Point 1" it shows it on the second gauge instead, so each gauge's value is the code kept for
 * its point. "Point 2" or "Capteur linéaire" calls termine. It turns the gauge codes into volts
 * through the channel and builds a line through both points, or through point 1 and the origin. It
 * writes the slope and offset into the channel and accepts. A refused line shows its message and
 * restarts the readings.
 */
#include "ui/channels/dialogue_voie/etalon_interactif_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/channels/etalonnage/etalonnage.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"

namespace {

// The gauges span ±32000, and each code read is clamped to that range first. A code of 40000 is
// therefore kept, and later calibrated, as 32000.
constexpr int codeJauge = 32000;
// The calibration dialogs share their help page.
constexpr int contexteEtalonnage = aide::etalonnage;

QString q(const std::string& s) { return QString::fromStdString(s); }

double litChamp(const QLineEdit* e) { return evalueNombreOuAbsent(e->text().toStdString()); }

}  // namespace

TEtalonInteractifDlg::TEtalonInteractifDlg(Tvoie& voie, int entree, TLiaison& liaison, QWidget* parent)
    : QDialog(parent), voie_(voie), entree_(entree), liaison_(liaison) {
  nommeControle(this, "Etalonnage interactif", "Etalonnage de la voie par deux points mesurés");
  setWindowTitle("Etalonnage interactif");
  TFenetreAide::fixeContexte(this, contexteEtalonnage);
  erreur = [this](const QString& m) { QMessageBox::critical(this, "Erreur", m); };
  auto* v = new QVBoxLayout(this);
  GrandeurLabel = nommeControle(new QLabel(q(voie.nom + "/" + voie.nomUnite()), this), "Grandeur",
                                "Symbole et unité de la grandeur étalonnée");
  v->addWidget(GrandeurLabel);
  auto* f = new QFormLayout;
  v->addLayout(f);
  const auto jauge = [this](const QString& nom) {
    auto* j = nommeControle(new QProgressBar(this), nom, "Code lu sur l'entrée");
    j->setRange(-codeJauge, codeJauge);
    j->setTextVisible(false);
    return j;
  };
  // The value fields start from the channel's current Offset and UnVolt, so cancelling or keeping
  // them leaves the same numbers in view.
  Valeur1Edit = nommeControle(new QLineEdit(q(formatNombre(voie.Offset, 5)), this), "Valeur au point 1",
                              "Valeur de la grandeur au premier point");
  Valeur2Edit = nommeControle(new QLineEdit(q(formatNombre(voie.UnVolt, 5)), this), "Valeur au point 2",
                              "Valeur de la grandeur au second point");
  Jauge1 = jauge("Point 1");
  Jauge2 = jauge("Point 2");
  Jauge1->setValue(0);
  // These starting values are the codes termine uses when no reading ever arrives, as when the
  // interface is absent and the timer never starts.
  Jauge2->setValue(8000);
  f->addRow("Valeur &1", Valeur1Edit);
  f->addRow(Jauge1);
  f->addRow("Valeur &2", Valeur2Edit);
  f->addRow(Jauge2);
  auto* h = new QHBoxLayout;
  v->addLayout(h);
  Point1Btn = nommeControle(new QPushButton("&Point 1 interactif", this), "Point 1 interactif",
                            "Prendre la mesure actuelle comme premier point");
  Point2Btn = nommeControle(new QPushButton("P&oint 2 interactif", this), "Point 2 interactif",
                            "Prendre la mesure actuelle comme second point et calculer");
  LineaireBtn = nommeControle(new QPushButton("&Capteur linéaire", this), "Capteur linéaire",
                              "Droite passant par le premier point et l'origine");
  for (QPushButton* b : {Point1Btn, Point2Btn, LineaireBtn}) h->addWidget(b);
  // Point 2 and the linear button stay hidden until point 1 has been taken, so termine always has
  // a first point to work from.
  Point2Btn->hide();
  LineaireBtn->hide();
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  nommeControle(boutons->button(QDialogButtonBox::Cancel), "Annuler", "Fermer sans rien changer");
  AideBtn = nommeControle(boutons->button(QDialogButtonBox::Help), "Aide", "Aide sur l'étalonnage");
  AideBtn->setText("&Aide");
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(boutons, &QDialogButtonBox::helpRequested, this, [this] {
    if (aide) aide(contexteEtalonnage);
  });
  v->addWidget(boutons);

  Timer = new QTimer(this);
  Timer->setInterval(250);
  connect(Timer, &QTimer::timeout, this, &TEtalonInteractifDlg::lecture);
  // Taking point 1 only switches which gauge the timer fills. Jauge1 keeps the last code read as
  // point 1's reading.
  connect(Point1Btn, &QPushButton::clicked, this, [this] {
    point1Pris_ = true;
    Point1Btn->hide();
    Point2Btn->show();
    LineaireBtn->show();
    Point2Btn->setFocus();
  });
  connect(Point2Btn, &QPushButton::clicked, this, [this] { termine(false); });
  connect(LineaireBtn, &QPushButton::clicked, this, [this] { termine(true); });
  Valeur1Edit->setFocus();
}

void TEtalonInteractifDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The timer runs only when the interface is present at the moment the dialog is shown. lecture
  // stops it if the interface goes away.
  if (liaison_.BrixoPresent) Timer->start();
}

void TEtalonInteractifDlg::hideEvent(QHideEvent* e) {
  Timer->stop();
  QDialog::hideEvent(e);
}

void TEtalonInteractifDlg::lecture() {
  if (!liaison_.BrixoPresent) {
    Timer->stop();
    return;
  }
  const int code = liaison_.getInt(commandes::WEA(entree_));
  // An unsure reply leaves the gauge at its last value, so a failed read never replaces a captured
  // code.
  if (!liaison_.reponseSure()) return;
  (point1Pris_ ? Jauge2 : Jauge1)->setValue(std::clamp(code, -codeJauge, codeJauge));
}

void TEtalonInteractifDlg::termine(bool parOrigine) {
  // The timer stops first, so the gauge values cannot change while they are being converted.
  Timer->stop();
  const double y1 = litChamp(Valeur1Edit);
  // ValeurVolt turns the code kept on the gauge into the voltage of point 1. The second point is
  // converted the same way from Jauge2.
  const double U1 = voie_.ValeurVolt(Jauge1->value());
  const TdroiteEtalonnage d =
      parOrigine ? droiteParOrigine(y1, U1)
                 : droiteDeuxPoints(y1, U1, litChamp(Valeur2Edit), voie_.ValeurVolt(Jauge2->value()));
  // On refusal the channel keeps its old slope and offset and the dialog stays open. Readings
  // resume so the points can be taken again.
  if (!d.ok) {
    erreur(q(d.message));
    if (liaison_.BrixoPresent) Timer->start();
    return;
  }
  // The channel is written only after the line is accepted, and only these two fields change.
  voie_.UnVolt = d.UnVolt;
  voie_.Offset = d.Offset;
  accept();
}
