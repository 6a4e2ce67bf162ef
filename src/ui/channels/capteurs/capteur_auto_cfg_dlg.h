#pragma once
// "Configuration des capteurs auto": one recognised sensor, with its five
// potentiometers, its main unit and its second unit.
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class TCapteurAuto;

class TCapteurAutoCfgDlg : public QDialog {
  Q_OBJECT
 public:
  TCapteurAutoCfgDlg(TCapteurAuto& capteur, std::function<void(int)> aide, QWidget* parent = nullptr);

  struct Potar {
    QCheckBox* actif;
    QLineEdit *aide, *valeur;
    QSpinBox* reglage;
  };
  struct Unite {
    QLineEdit *nom, *unite, *signif, *titre, *zero, *pente, *mini, *maxi, *expression;
    QLabel *penteLabel, *expressionLabel;
    QCheckBox* lineaire;  // unit 1 only
  };
  QTabWidget *Pages, *PagesPotars;
  std::array<Potar, 5> potars;
  std::array<Unite, 2> unites;
  QCheckBox *PotarFigeCB, *SynchroCB;
  QComboBox* ModeCombo;

 public slots:
  void accept() override;

 private:
  QWidget* pageUnite(int u);
  void majUnite(int u);

  TCapteurAuto& capteur_;
};
