#pragma once
// "Options Brixo VYK II (et PUX II DB15)": folders, serial port and speed,
// drawing, optional channels, recognition, start-up, PUX II connector,
// cardiac count and re-emission.
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "core/shell/options/options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// One serial port as the user knows it, and what stands behind it.
struct TportPropose {
  int numero = 0;
  QString peripherique;  // e.g. /dev/ttyUSB0
  QString aide;          // why it cannot be opened, "" when it can
};

class TOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  TOptionsDlg(const ToptionsProgramme& o, const std::vector<TportPropose>& ports,
              std::function<void(int)> aide, QWidget* parent = nullptr);

  // The controls' values.
  ToptionsProgramme options() const;

  // Folder choosers (tests answer them); "" when cancelled.
  std::function<QString(const QString& titre, const QString& depart)> choisitDossier;
  // The companion's folder chosen: the link hears of it at once.
  std::function<void(const QString&)> tavelmorChoisi;

  QLineEdit *ConfigEdit, *TavelmorEdit;
  QPushButton *ConfigBtn, *TavelmorBtn, *TavelmorEffaceBtn, *TousBtn, *AucunBtn;
  QComboBox *PortCombo, *VitesseCombo, *ConnecteurCombo, *EmissionCombo;
  QCheckBox *LigneCB, *MotifsCB, *PalierCB, *SincCB, *RemanenceCB;
  QSpinBox *TailleMotifsSpin, *LargeurLignesSpin, *PulsationsSpin;
  QListWidget* OptionnellesLB;
  QCheckBox *RecoCB, *DerniereCB, *OrdreCB, *GlisserCB, *EmissionCB;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  ToptionsProgramme base_;
  std::function<void(int)> aide_;
};
