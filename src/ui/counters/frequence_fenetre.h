#pragma once
// The frequency meter in the window: the "Fréquence" box of the channel
// panel (value, error button, click or Enter to set it up) and its dialog
// "Configuration du fréquencemètre" (in the phase mode, "Filtre basse
// fréquence").

#include <QDialog>
#include <QObject>
#include <functional>
#include <memory>

#include "core/counters/frequencemetre/reglage_frequencemetre.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class TAcquisitionFenetre;
class TFloatEdit;
class TFreqFiltreDlg;
class TgrapheVYK;
class TLiaison;
class TVYKmainForm;

class TEfrontDlg : public QDialog {
  Q_OBJECT
 public:
  TEfrontDlg(TgrapheVYK& graphe, TLiaison& liaison, bool pux, std::function<void(int)> aide,
             QWidget* parent = nullptr);
  ~TEfrontDlg() override;
  // Shows the channel's settings again (the dialog is kept between uses).
  void prepare();
  // After the dialog: whether it changed anything.
  bool change() const { return reglage_ && reglage_->change(); }

  // For tests.
  TreglageFrequencemetre& reglage() { return *reglage_; }
  void teste();

 protected:
  void done(int r) override;

 private:
  void majEntree();
  void majVisibilite();
  void envoie(const std::string& ordre);

  TgrapheVYK& graphe_;
  TLiaison& liaison_;
  bool pux_;
  std::unique_ptr<TreglageFrequencemetre> reglage_;
  bool prepareEnCours_ = false;

  TFloatEdit* MiniEdit = nullptr;
  TFloatEdit* MaxiEdit = nullptr;
  QCheckBox* LogCB = nullptr;
  QLabel* MaxiLabel = nullptr;
  QRadioButton* FrontRB = nullptr;
  QRadioButton* EaRB = nullptr;
  QLabel* EntreeLabel = nullptr;
  QSpinBox* EntreeUD = nullptr;
  QLabel* SeuilLabel = nullptr;
  QSpinBox* SeuilUD = nullptr;
  QPushButton* ZeroBtn = nullptr;
  QLineEdit* ValeurEdit = nullptr;
  QLabel* StatutLabel = nullptr;
  QPushButton* TestBtn = nullptr;
  QTimer* TimerTest = nullptr;
};

class TfrequenceFenetre : public QObject {
  Q_OBJECT
 public:
  TfrequenceFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TfrequenceFenetre() override;
  // The click on the box: true when a dialog was shown.
  bool FrequenceGBClick();
  TEfrontDlg* dialogue() { return dialogue_; }
  TFreqFiltreDlg* filtre() { return filtre_; }

 protected:

 private:
  void relayePanneau();
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  QGroupBox* boite_ = nullptr;
  QToolButton* ErreurBtn = nullptr;
  TEfrontDlg* dialogue_ = nullptr;
  TFreqFiltreDlg* filtre_ = nullptr;
};
