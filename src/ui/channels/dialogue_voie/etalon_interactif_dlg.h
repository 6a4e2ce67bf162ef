#pragma once
// "Etalonnage interactif": a straight line through two points read live on
// the channel's input (or through one point and the origin), each with the
// value the user gives it.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TLiaison;
class Tvoie;

class TEtalonInteractifDlg : public QDialog {
  Q_OBJECT
 public:
  TEtalonInteractifDlg(Tvoie& voie, int entree, TLiaison& liaison, QWidget* parent = nullptr);

  QLineEdit *Valeur1Edit, *Valeur2Edit;
  QProgressBar *Jauge1, *Jauge2;
  QPushButton *Point1Btn, *Point2Btn, *LineaireBtn;
  QLabel* GrandeurLabel;
  QTimer* Timer;
  // Where refusals go (tests catch them).
  std::function<void(const QString&)> erreur;
  // "Aide": the help at a context (the window sets it).
  std::function<void(int)> aide;
  QPushButton* AideBtn;

  // One reading of the input (the timer's tick).
  void lecture();

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void termine(bool parOrigine);

  Tvoie& voie_;
  int entree_;
  TLiaison& liaison_;
  bool point1Pris_ = false;
};
