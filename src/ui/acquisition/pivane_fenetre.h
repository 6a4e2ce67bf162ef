#pragma once
// The optical fork in the window: the "Fourche optique" box of the settings
// panel ("Arrêt auto. après" and its seconds) and the "Fourche optique"
// dialog with its wiring test.

#include <QDialog>
#include <QObject>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class TAcquisitionFenetre;
class TLiaison;
class Tpivane;
class TVYKmainForm;

class TPivaneCfg : public QDialog {
  Q_OBJECT
 public:
  TPivaneCfg(Tpivane& pivane, TLiaison& liaison, bool pux, QWidget* parent = nullptr);
  ~TPivaneCfg() override;

  // What "OK" writes into the channel.
  void applique();
  QLabel* positionTest() const { return position_; }
  QToolButton* indicateurMonte() const { return monte_; }
  QToolButton* indicateurDescend() const { return descend_; }
  QToolButton* indicateurEB() const { return eb_; }

 private:
  void majVisibilite();
  void demarreTest();
  void testeFourche();

  Tpivane& p_;
  TLiaison& liaison_;
  bool pux_;
  QLineEdit* demiPeriode_ = nullptr;
  QLabel* demiPeriodeLabel_ = nullptr;
  QRadioButton* lineaire_ = nullptr;
  QRadioButton* angulaire_ = nullptr;
  QGroupBox* uniteGB_ = nullptr;
  QRadioButton* degre_ = nullptr;
  QRadioButton* radian_ = nullptr;
  QLineEdit* symbole_ = nullptr;
  QRadioButton* oscillation_ = nullptr;
  QRadioButton* chute_ = nullptr;
  QWidget* pageChute_ = nullptr;
  QWidget* pageOscillation_ = nullptr;
  QCheckBox* negatif_ = nullptr;
  QCheckBox* pasEntier_ = nullptr;
  QCheckBox* synchro_ = nullptr;
  QCheckBox* montant_ = nullptr;
  QGroupBox* arretGB_ = nullptr;
  QSpinBox* oscilMin_ = nullptr;
  QComboBox* entree_ = nullptr;
  QTimer* test_ = nullptr;
  QLabel* position_ = nullptr;
  QToolButton* monte_ = nullptr;
  QToolButton* descend_ = nullptr;
  QToolButton* eb_ = nullptr;
  int dernierePosition_ = 30000;
};

class TpivaneFenetre : public QObject {
  Q_OBJECT
 public:
  TpivaneFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);

  QCheckBox* PivaneAutoCB = nullptr;
  QSpinBox* PivaneSE = nullptr;
  QLabel* ChuteLabel = nullptr;
  // The dialog, modal, with the activity suspended; true on "OK".
  bool ouvreDialogue();

 protected:

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  QGroupBox* boite_ = nullptr;
};
