#pragma once
// The toolbar's "Options": the options dialog, with parameter reading
// paused meanwhile, and the new values applied after OK.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "ui/shell/options/options_dlg.h"

class TAcquisitionFenetre;
class TVYKmainForm;

class TOptionsFenetre : public QObject {
  Q_OBJECT
 public:
  TOptionsFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TOptionsFenetre() override;

  // True after OK.
  bool ouvre();

  // The serial ports to offer (the program's port map; tests give theirs).
  std::function<std::vector<TportPropose>()> ports;
  // The companion's folder chosen in the dialog (its link hears of it).
  std::function<void(const std::string&)> majTavelmor;

 signals:
  // The dialog is about to run modally (tests drive it).
  void dialogue(TOptionsDlg* d);

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
};

// COM1..COM50 that stand for a device, with the reason one cannot be
// opened; the port the link holds is not probed.
std::vector<TportPropose> portsDeLaCarte(int portOuvert);
