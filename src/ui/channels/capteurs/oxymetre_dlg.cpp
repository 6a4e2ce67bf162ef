/*
 * Runs the oxygen probe's calibration in air from a dialog that owns a TetalonnageOxymetre
 * procedure. The procedure reports back through three callbacks: status text, which is shown and
 * traced; the gauge's range and position; and errors, which go to the replaceable `erreur` box.
 * "Lancer" runs the whole procedure from lance under a wait cursor, then closes the dialog as
 * accepted or cancelled from its result. "Abandon", and any other reject, stops a running
 * procedure instead of closing.
 */
#include "ui/channels/capteurs/oxymetre_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/acquisition/reconnaissance/etalonnage_oxymetre.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

TOxymetreDlg::TOxymetreDlg(Tvoie& voie, TLiaison& liaison, IHorloge& horloge, QWidget* parent)
    : QDialog(parent) {
  fixeContexteAide(this, aide::capteurs);
  nommeControle(this, "Etalonnage de l'oxymètre", "Étalonnage de la sonde à oxygène dans l'air");
  setWindowTitle("Etalonnage de l'oxymètre");
  erreur = [this](const QString& m) { QMessageBox::critical(this, "Oxymètre", m); };
  etalonnage_ = std::make_unique<TetalonnageOxymetre>(liaison, horloge, voie, *capteurAuto(20), oxymetre());
  auto* v = new QVBoxLayout(this);
  auto* consignes = nommeControle(new QLabel(this), "Consignes", "Ce qu'il faut faire avant de lancer");
  consignes->setText(
      "S'assurer que la température est uniforme.\n"
      "Placer la sonde dans l'air à un centimètre au dessus de l'eau.\n"
      "\n"
      "Puis cliquer sur le bouton étalonnage ci dessous");
  v->addWidget(consignes);
  LancerBtn = nommeControle(new QPushButton("&Lancer l'étalonnage", this), "Lancer l'étalonnage",
                            "Mesure la température puis règle le gain de la sonde");
  AbandonBtn = nommeControle(new QPushButton("&Abandon", this), "Abandon", "Arrête l'attente ou ferme");
  Statut = nommeControle(new QLabel(this), "Etat", "Étape en cours");
  Jauge = nommeControle(new QProgressBar(this), "Progression", "Avancement de l'étape en cours");
  // The 0..150 range holds only until the procedure's first jauge callback sets its own range.
  Jauge->setRange(0, 150);
  Jauge->setValue(0);
  v->addWidget(LancerBtn);
  v->addWidget(Statut);
  v->addWidget(Jauge);
  v->addWidget(AbandonBtn);
  LancerBtn->setDefault(true);
  AbandonBtn->setAutoDefault(false);
  // The callbacks capture `this` and are set only once Statut and Jauge exist, because the
  // procedure may call them as soon as lance runs it.
  etalonnage_->statut = [this](const std::string& s) {
    Statut->setText(QString::fromStdString(s));
    traceProgramme("oxym\u00e8tre: " + Statut->text());
  };
  etalonnage_->jauge = [this](int maxi, int position) {
    Jauge->setRange(0, maxi);
    Jauge->setValue(position);
  };
  etalonnage_->erreur = [this](const std::string& s) { erreur(QString::fromStdString(s)); };
  connect(LancerBtn, &QPushButton::clicked, this, &TOxymetreDlg::lance);
  connect(AbandonBtn, &QPushButton::clicked, this, &TOxymetreDlg::reject);
}

TOxymetreDlg::~TOxymetreDlg() = default;

void TOxymetreDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  traceProgramme("oxym\u00e8tre: ouvert");
}

void TOxymetreDlg::lance() {
  // A call made while a run is under way returns at once, so a second run never starts inside the
  // first.
  if (etalonnage_->enCours()) return;
  LancerBtn->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The call returns only when the procedure has ended. The cursor and button are restored before
  // the dialog closes, whichever way it ends.
  const bool ok = etalonnage_->lance();
  QApplication::restoreOverrideCursor();
  LancerBtn->setEnabled(true);
  // A failure calls QDialog::reject directly, skipping this class's override and its check for a
  // run in progress.
  if (ok)
    accept();
  else
    QDialog::reject();
}

void TOxymetreDlg::reject() {
  // A wait under way ends first; the procedure then closes the dialog.
  if (etalonnage_->enCours())
    etalonnage_->abandonne();
  else
    QDialog::reject();
}
