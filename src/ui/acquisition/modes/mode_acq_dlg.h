#pragma once
// The "Mode d'acquisition" dialog: the eight modes, the abscissa offered by
// the chosen one, the drawing and graph options, the tops and the digital
// filter's output. It renders TdialogueMode; "OK" hands back the values.

#include <QDialog>
#include <functional>
#include <vector>

#include "core/acquisition/modes/dialogue_mode.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TmodeAcqDlg : public QDialog {
  Q_OBJECT
 public:
  // aide: the program's help at a context number ("Rapide ?").
  TmodeAcqDlg(TdialogueMode& modele, const TvaleursMode& valeurs, std::function<void(int)> aide,
              QWidget* parent = nullptr);

  // The controls' values (after "OK").
  TvaleursMode valeurs() const;
  // The abscissa entries shown, for tests.
  QGroupBox* groupeAbscisse() const { return abscisseGB_; }

 private:
  void construit();
  // The abscissa list and the groups of the chosen mode.
  void modeChoisi(TModeAcq m);

  TdialogueMode& m_;
  TvaleursMode v_;
  std::function<void(int)> aide_;

  QButtonGroup* modes_ = nullptr;
  QGroupBox* abscisseGB_ = nullptr;
  QGridLayout* abscisseGrille_ = nullptr;
  QButtonGroup* abscisses_ = nullptr;
  std::vector<QRadioButton*> boutonsAbscisse_;
  QCheckBox* remanence_ = nullptr;
  QCheckBox* sinc_ = nullptr;
  QCheckBox* motifs_ = nullptr;
  QSpinBox* tailleMotifs_ = nullptr;
  QCheckBox* ligne_ = nullptr;
  QSpinBox* largeurLignes_ = nullptr;
  QCheckBox* palier_ = nullptr;
  QGroupBox* topsGB_ = nullptr;
  QCheckBox* topActif_ = nullptr;
  QSpinBox* periodeTop_ = nullptr;
  QRadioButton* superposees_ = nullptr;
  QRadioButton* separees_ = nullptr;
  QCheckBox* grille_ = nullptr;
  QCheckBox* loupe_ = nullptr;
  QCheckBox* axe_ = nullptr;
  QCheckBox* sauveNum_ = nullptr;
  QRadioButton* sa0_ = nullptr;
  QRadioButton* sa1_ = nullptr;
  QCheckBox* emission_ = nullptr;
  QLabel* rapideLabel_ = nullptr;
  QPushButton* rapideBtn_ = nullptr;
};
