#pragma once
// The "Synchronisation" dialog: the trigger mode and one page of settings
// per mode, the pre-trigger pane, and the threshold-type help. It renders
// TdialogueSynchro and hands it every change; "OK" makes it store the
// chosen mode's settings.

#include <QDialog>
#include <array>
#include <functional>

#include "core/acquisition/declenchement/dialogue_synchro.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

// "Aide synchro seuil": the threshold signal types, read-only.
class TAideSeuilDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TAideSeuilDlg(QWidget* parent = nullptr);
};

class TSynchroDlg : public QDialog {
  Q_OBJECT
 public:
  // aide: the program's help at a context number ("Aide").
  TSynchroDlg(TdialogueSynchro& modele, std::function<void(int)> aide, QWidget* parent = nullptr);

  // The page shown and the controls, for tests.
  QStackedWidget* pages() const { return pages_; }

 private:
  void construitModes(QWidget* parent);
  QWidget* construitFront();
  QWidget* construitSeuil();
  QWidget* construitTexte(const QString& nom, const QString& texte);
  QWidget* construitNerf();
  QWidget* construitBouge();
  QWidget* construitPreAcq();
  // Controls := the model's values (on activation).
  void remplit();
  void montrePage();
  void montreSeuil();
  void montreNerf();
  void remplitListe(QComboBox* c, indiceVoie choisie);

  TdialogueSynchro& m_;
  std::function<void(int)> aide_;
  bool remplissage_ = false;  // changes made while filling are not the user's

  QButtonGroup* modes_ = nullptr;
  QGroupBox* groupeModes_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  // Edge page.
  QButtonGroup *frontSens_ = nullptr, *frontEntree_ = nullptr;
  QCheckBox* monocoupFront_ = nullptr;
  // Threshold page.
  QSlider* seuil_ = nullptr;
  QLabel* seuilTexte_ = nullptr;
  QButtonGroup *pente_ = nullptr, *typeSeuil_ = nullptr;
  QGroupBox* groupeType_ = nullptr;
  QPushButton* aideType_ = nullptr;
  QLabel* surEAD1_ = nullptr;
  QLabel* voieSynchroLabel_ = nullptr;
  QComboBox* voieSynchro_ = nullptr;
  QCheckBox* monocoupSeuil_ = nullptr;
  QLabel* texteRom_ = nullptr;
  // Stimulation page.
  QButtonGroup* sortie_ = nullptr;
  std::array<QSpinBox*, 4> impulsions_{};  // number, width, spacing, start
  std::array<QLabel*, 3> textesMs_{};
  QGroupBox* groupePeriode_ = nullptr;
  QButtonGroup* periode_ = nullptr;
  QSlider *niveauBas_ = nullptr, *niveauHaut_ = nullptr;
  QLabel *texteBas_ = nullptr, *texteHaut_ = nullptr;
  // Movement page.
  QComboBox* voieBouge_ = nullptr;
  QSlider* ecart_ = nullptr;
  QLabel* ecartTexte_ = nullptr;
  // Pre-trigger pane.
  QGroupBox* preAcq_ = nullptr;
  QStackedWidget* preAcqPages_ = nullptr;
  QSlider* preAcqCurseur_ = nullptr;
  QLabel* preAcqTexte_ = nullptr;
};
