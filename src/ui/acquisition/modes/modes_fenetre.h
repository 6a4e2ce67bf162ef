#pragma once
// The acquisition mode in the window: the "Mode d'acquisition" group of the
// settings panel (its title, its labels and Alt+M) and the menu item open
// the mode dialog, with the acquisition suspended around it.

#include <QObject>
#include <memory>

#include "core/acquisition/modes/dialogue_mode.h"

class QGroupBox;
class QPushButton;
class TAcquisitionFenetre;
class TclavierFenetre;
class TpointFenetre;
class TVYKmainForm;

class TmodesFenetre : public QObject {
  Q_OBJECT
 public:
  TmodesFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TmodesFenetre() override;

  // The mode dialog, modal.
  void ouvreMode();
  // "Top" blinks, each "Période (s)", while a time sweep runs with
  // "Génération de tops sonores" on; hidden otherwise.
  void tickTop();
  QPushButton* boutonTop() const { return top_; }
  // The keyboard entry's grid and dialog (the "Point par point" group is kept beside it).
  TclavierFenetre& clavier() { return *clavier_; }

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  // Lives for the run: it keeps the channels the optical fork turned off.
  TdialogueMode modele_;
  std::unique_ptr<TclavierFenetre> clavier_;
  std::unique_ptr<TpointFenetre> point_;
  QGroupBox* groupe_ = nullptr;
  QPushButton* top_ = nullptr;
  // The blinking period in force (ms).
  void regleTop();
  bool ouvert_ = false;
};
