/*
 * Takes the reference voltage of a colour sensor on a channel. While the dialog is shown, a 250 ms
 * timer reads the channel's input over the link and shows the code on a gauge with its voltage,
 * plus the absorbance for the glowmetra. OK stores the gauge's voltage as the channel's TensionRef
 * when it lies between 0 and the sensor's maximum. Cancelling resets the chromavel's reference to
 * 0.1 and leaves the glowmetra's as it was. For the DIN glowmetra the user also picks the socket,
 * which is written to the channel's FnumBrixo at once.
 */
#include "ui/channels/capteurs/couleur_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/channels/model/voie.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "ui/channels/capteurs/boutons_dialogue.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

// "voies VYK2" of the DIN glowmetra: the socket and the input it reads.
struct VoieDin {
  // texte is the combo caption; entree is the input number, stored as the item's data and written
  // to FnumBrixo.
  const char* texte;
  int entree;
};
constexpr VoieDin voiesDin[] = {
    {"prise A voie 0", 0}, {"prise B voie 4", 4}, {"prise C voie 6", 6}, {"prise F voie 2", 2}};

}  // namespace

TCouleurDlg::TCouleurDlg(Tvoie& voie, TLiaison& liaison, std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), voie_(voie), liaison_(liaison), chromavel_(voie.isChromavel) {
  fixeContexteAide(this, aide::etalonnage);
  const QString titre = chromavel_ ? "Etalonnage du capteur chromavel" : "Etalonnage du capteur glowmetra";
  nommeControle(this, titre, "Tension de référence du capteur de couleur");
  setWindowTitle(titre);
  erreur = [this](const QString& m) { QMessageBox::critical(this, windowTitle(), m); };
  auto* v = new QVBoxLayout(this);
  const QString consignes = chromavel_ ? "Placer la cuve avec le solvant\nAttendre la stabilisation\nCliquer sur OK"
                                       : "Placer la cuve avec le solvant\nRégler le potentiomètre de manière \n"
                                         "à avoir une absorbance nulle.\nCliquer sur OK";
  v->addWidget(nommeControle(new QLabel(consignes, this), "Consignes", "Ce qu'il faut faire"));
  VoiesCombo = nommeControle(new QComboBox(this), "voies VYK2", "Prise où le capteur est branché");
  for (const VoieDin& d : voiesDin) VoiesCombo->addItem(d.texte, d.entree);
  auto* f = new QFormLayout;
  f->addRow("&voies VYK2", VoiesCombo);
  v->addLayout(f);
  // Only a glowmetra that is neither DB15 nor chromavel shows the socket choice, and its label is
  // hidden along with it.
  const bool din = voie.isGlowmetra && !voie.isGlowmetraDB15 && !chromavel_;
  VoiesCombo->setVisible(din);
  if (QWidget* l = f->labelForField(VoiesCombo)) l->setVisible(din);
  if (din) {
    // Finds the entry matching the channel's input, for example 4 gives index 1; an input not in
    // the table falls back to index 0 and is written back, so the channel reads one of the four
    // listed inputs.
    int i = 0;
    for (int k = 0; k < 4; ++k)
      if (voiesDin[k].entree == voie.FnumBrixo) i = k;
    VoiesCombo->setCurrentIndex(i);
    voie_.FnumBrixo = voiesDin[i].entree;
    connect(VoiesCombo, &QComboBox::currentIndexChanged, this,
            [this](int i) { voie_.FnumBrixo = VoiesCombo->itemData(i).toInt(); });
  }
  Jauge = nommeControle(new QProgressBar(this), "Lecture", "Code lu sur l'entrée");
  // The gauge's bounds depend on the sensor and, for the glowmetra, on whether it is the DIN
  // model.
  Jauge->setRange(chromavel_ ? -5 : 0, chromavel_ ? 3250 : (din ? 14745 : 6553));
  Jauge->setValue(Jauge->minimum());
  Jauge->setFormat("%v");
  v->addWidget(Jauge);
  TensionLabel = nommeControle(new QLabel(this), "Tension", "Tension lue");
  AbsorbanceLabel = nommeControle(new QLabel(this), "Absorbance", "Absorbance lue");
  AbsorbanceLabel->setVisible(!chromavel_);
  v->addWidget(TensionLabel);
  v->addWidget(AbsorbanceLabel);
  auto* b = boutonsDialogue(this, aide, {"Prendre la tension lue comme référence", "Revenir à la référence par défaut", "&Abandon", 11});
  v->addWidget(b);
  Timer = new QTimer(this);
  Timer->setInterval(250);
  connect(Timer, &QTimer::timeout, this, &TCouleurDlg::lecture);
}

double TCouleurDlg::tensionMaxi() const {
  if (chromavel_) return 0.2;
  return voie_.isGlowmetraDB15 ? 2.0 : 4.5;
}

void TCouleurDlg::lecture() {
  const int code = liaison_.getInt(commandes::WEA(voie_.FnumBrixo));
  // Readings beyond the gauge are taken at its end.
  Jauge->setValue(std::clamp(code, Jauge->minimum(), Jauge->maximum()));
  // The voltage is taken from the clamped gauge value, while the absorbance below uses the raw
  // code.
  TensionLabel->setText("V=" + QString::fromStdString(Tunite("V").formatUnite(voie_.ValeurVolt(Jauge->value()))));
  if (!chromavel_)
    AbsorbanceLabel->setText("A=" + QString::fromStdString(voie_.FormatUniteExp(voie_.ValeurReal(code), true)));
}

// The timer runs only while the dialog is visible, so the link is not read once it is hidden.
void TCouleurDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Timer->start();
}

void TCouleurDlg::hideEvent(QHideEvent* e) {
  Timer->stop();
  QDialog::hideEvent(e);
}

void TCouleurDlg::accept() {
  // The voltage checked is that of the gauge's last value; for example, 0.25 V on a chromavel is
  // above 0.2, so the error is shown and the dialog stays open.
  const double v = voie_.ValeurVolt(Jauge->value());
  if (v < 0 || v > tensionMaxi()) {
    erreur("Tension négative ou trop élevée");
    return;
  }
  voie_.TensionRef = v;
  QDialog::accept();
}

void TCouleurDlg::reject() {
  // Only the chromavel's reference returns to its default on cancel.
  if (chromavel_) voie_.TensionRef = 0.1;
  QDialog::reject();
}
