#pragma once
// The reference voltage of the colour sensors, taken with the solvent's
// cell in place: "Etalonnage du capteur chromavel" and "Etalonnage du
// capteur glowmetra" (with the input choice of its DIN model).
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class TLiaison;
class Tvoie;

class TCouleurDlg : public QDialog {
  Q_OBJECT
 public:
  TCouleurDlg(Tvoie& voie, TLiaison& liaison, std::function<void(int)> aide, QWidget* parent = nullptr);

  QProgressBar* Jauge;
  QLabel *TensionLabel, *AbsorbanceLabel;
  QComboBox* VoiesCombo;  // glowmetra DIN only
  QTimer* Timer;
  std::function<void(const QString&)> erreur;

  // A reading of the input (the timer's tick).
  void lecture();

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  double tensionMaxi() const;

  Tvoie& voie_;
  TLiaison& liaison_;
  bool chromavel_;
};
