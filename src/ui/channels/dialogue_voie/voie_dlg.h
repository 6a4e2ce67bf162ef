#pragma once
// The channel dialog of a measured input: input, symbol, unit, meaning,
// colour, marker, averaging, range or calibration, the range panel and the
// live reading of the input. Created once and shown for each channel.
#include <QDialog>
#include <functional>
#include <memory>

#include "core/channels/dialogue_voie/dialogue_voie.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;
class TLiaison;
class TPanneauCalibre;
class Tvoie;

class TBrixoVykDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TBrixoVykDlg(TLiaison& liaison, QWidget* parent = nullptr);
  ~TBrixoVykDlg() override;

  // Shows the dialog on the channel; true when it closed with OK (or
  // "&Désactiver"). modif() then tells whether to reconfigure.
  bool execute(Tvoie& voie, const TcontexteDialogueVoie& contexte);
  bool modif() const { return dialogue_.modif; }
  TdialogueVoie& dialogue() { return dialogue_; }

  // What the dialog's buttons open elsewhere; true when the channel changed.
  std::function<bool(QWidget*, Tvoie&)> capteurs;
  std::function<bool(QWidget*, Tvoie&)> etalonne;
  std::function<bool(QWidget*, Tvoie&, int entree)> etalonnageInteractif;
  std::function<void(QWidget*)> syntaxe;
  std::function<void(int)> aide;
  std::function<void(const QString&)> erreur;

  QGroupBox *EntreeGB, *EtalonnageGB;
  QComboBox *EntreeCombo, *CalibreCombo, *MotifCombo;
  QLineEdit *NomEdit, *UniteEdit, *SignifEdit, *ZeroEdit, *PenteEdit, *ExpressionEdit, *ReferenceEdit,
      *MaxiEdit, *MiniEdit;
  QLabel *AideLabel, *PenteLabel, *FormuleLabel, *ExempleLabel, *AidePotarLabel, *ValeurLabel, *AFaireLabel,
      *TroisFichesLabel, *RaccordLabel, *ZeroLabel, *UniteBisLabel, *MaxiLabel, *MiniLabel, *CalibreLabel;
  QListWidget* UniteBisLB;
  QSpinBox* MoyenneSpin;
  QWidget *MoyenneP, *PanneauP;
  QCheckBox *PositifCB, *AvecCapteurCB, *ExpressionCB;
  QPushButton *CouleurBtn, *SyntaxeBtn, *InteractifBtn, *EtatBtn, *ActiverBtn, *DesactiverBtn, *CapteursBtn,
      *EtalonnageBtn, *TroisFichesAideBtn, *AideBtn, *AnnulerBtn;
  TPanneauCalibre* Panneau;
  QProgressBar* Jauge;
  QTimer* Timer;

  // One reading of the selected input (the timer's tick).
  void lecture();

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  void construit();
  // The controls from dialogue_.champs, and the other way round.
  void montreChamps();
  void litChamps();
  void dispose();
  void placeSeparateurs();
  void montreCouleur();
  void capteursClic();
  void etalonnageClic();
  void interactifClic();
  void etatCourantClic();
  void desactiverClic();

  TLiaison& liaison_;
  TdialogueVoie dialogue_;
  bool remplit_ = false;  // the controls are being filled: no reaction
  // What the window was last sized for (typing does not resize it).
  int hauteur_ = -1;
  bool panneau_ = false;
};
