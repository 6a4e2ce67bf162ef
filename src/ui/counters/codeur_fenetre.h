#pragma once
// The incremental encoder in the window: the "Codeur incrémental" box of
// the channel panel (keyboard and point modes, click or Enter to set it up)
// and its dialog, which shows the live position while it is open.

#include <QDialog>
#include <QObject>
#include <functional>
#include <memory>

#include "core/counters/codeur/reglage_codeur.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class TAcquisitionFenetre;
class TCouleurCombo;
class TMotifCombo;
class TgrapheVYK;
class TLiaison;
class TVYKmainForm;

class TCodeurCfg : public QDialog {
  Q_OBJECT
 public:
  TCodeurCfg(TgrapheVYK& graphe, TLiaison& liaison, std::function<void(int)> aide,
             QWidget* parent = nullptr);
  ~TCodeurCfg() override;
  // After the dialog: whether it changed anything.
  bool change() const { return reglage_.change(); }
  // One reading of the position (the 500 ms timer's step; tests call it).
  void lit();
  // An unreadable increment: the message shown (tests replace the box).
  std::function<void(const QString&)> erreur;

 protected:
  void done(int r) override;

 private:
  void envoie(const std::string& ligne);
  void activer();

  TLiaison& liaison_;
  TreglageCodeur reglage_;
  bool ferme_ = false;
  QLineEdit* NomEdit = nullptr;
  QLineEdit* IncrementEdit = nullptr;
  QLineEdit* UniteEdit = nullptr;
  QLineEdit* SignifEdit = nullptr;
  QLineEdit* MiniEdit = nullptr;
  QLineEdit* MaxiEdit = nullptr;
  TCouleurCombo* CouleurCB = nullptr;
  TMotifCombo* MotifCB = nullptr;
  QComboBox* EntreeCB = nullptr;
  QLabel* PositionLabel = nullptr;
  QTimer* TimerTest = nullptr;
};

class TcodeurFenetre : public QObject {
  Q_OBJECT
 public:
  TcodeurFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TcodeurFenetre() override;
  // The click on the box: the dialog, made for this showing and freed after.
  void CodeurGBClick();
  // The dialog while it is shown (tests drive it).
  TCodeurCfg* dialogue() const { return dialogue_; }

 protected:

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  QGroupBox* boite_ = nullptr;
  TCodeurCfg* dialogue_ = nullptr;
};
