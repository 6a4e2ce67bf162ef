/*
 * Non-modal progress box for sending firmware to the interface. The sender feeds it with
 * progression (0 to 1000) and with message (two text lines). The stop button and any close request
 * set arret_. The box never closes on a close request, so whoever opened it must hide or delete
 * it.
 */
#include "ui/shell/miseajourrom.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TMiseAJourRomDlg::TMiseAJourRomDlg(QWidget* parent) : QDialog(parent) {
  fixeContexteAide(this, aide::miseAJour);
  setObjectName("MiseAJourRom");
  setWindowTitle("Mise à jour de la ROM");
  setAccessibleName("Mise à jour de la ROM");
  setAccessibleDescription("Envoi du microprogramme à l'interface");
  setModal(false);
  auto* v = new QVBoxLayout(this);
  ligne1_ = new QLabel("Mise à jour de la ROM en cours", this);
  ligne1_->setAccessibleName("Etat de la mise à jour");
  ligne2_ = new QLabel(this);
  ligne2_->setAccessibleName("Détail de la mise à jour");
  // The detail line stays hidden until message gives a non-empty second line.
  ligne2_->hide();
  barre_ = new QProgressBar(this);
  // The range is in thousandths, so progression(250) fills a quarter of the bar.
  barre_->setRange(0, 1000);
  barre_->setValue(0);
  barre_->setAccessibleName("Progression");
  barre_->setAccessibleDescription("Part du fichier envoyée");
  auto* arret = new QPushButton("Arrêt de la mise à jour", this);
  arret->setAccessibleName("Arrêt de la mise à jour");
  arret->setAccessibleDescription("Interrompt l'envoi du microprogramme");
  auto* note = new QLabel(
      "Si la mise à jour ne se termine pas correctement,\n"
      "essayez romvyk2.exe.\n"
      "\n"
      "Pour ne plus voir apparaitre le message de demande \n"
      "de mise à jour, supprimez le fichier codevyk2.hex",
      this);
  note->setAccessibleName("Note");
  note->setAccessibleDescription(note->text());
  v->addWidget(ligne1_);
  v->addWidget(ligne2_);
  v->addWidget(barre_);
  v->addWidget(arret);
  v->addWidget(note);
  connect(arret, &QPushButton::clicked, this, [this] { arret_ = true; });
}

void TMiseAJourRomDlg::progression(int valeur) { barre_->setValue(valeur); }

void TMiseAJourRomDlg::message(const QString& ligne1, const QString& ligne2) {
  ligne1_->setText(ligne1);
  ligne2_->setText(ligne2);
  // An empty second line hides the detail label again, so the box shows only the first line.
  ligne2_->setVisible(!ligne2.isEmpty());
}

void TMiseAJourRomDlg::closeEvent(QCloseEvent* e) {
  // Closing the box while the link is busy means stopping the update.
  arret_ = true;
  // Ignoring the event keeps the box on screen; the request only sets arret_ and leaves the ending
  // to the sender.
  e->ignore();
}
