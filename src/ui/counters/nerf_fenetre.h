#pragma once
// The nerve-stimulation set-up: the "Nerf" item of the "..." menu and its
// dialog "Stimulation réception nerf", whose two pages say how to wire the
// modules; "OK" puts the stimulation sweep in place (the pulses themselves
// are set in the trigger dialog).

#include <QDialog>
#include <QObject>

#include "core/counters/nerf/reglage_nerf.h"

class QTabWidget;
class TAcquisitionFenetre;
class TVYKmainForm;

class TNerfDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TNerfDlg(QWidget* parent = nullptr);
  ~TNerfDlg() override;
  TpageNerf page() const;
  QTabWidget* pages() const { return pages_; }

 private:
  QTabWidget* pages_ = nullptr;
};

class TnerfFenetre : public QObject {
  Q_OBJECT
 public:
  TnerfFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TnerfFenetre() override;
  // The menu item: true when "OK" applied the set-up.
  bool Nerf1Click();
  // The dialog, made at its first use and kept (tests drive it).
  TNerfDlg* dialogue() const { return dialogue_; }

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TNerfDlg* dialogue_ = nullptr;
};
