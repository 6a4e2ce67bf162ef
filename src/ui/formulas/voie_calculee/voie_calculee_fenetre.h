#pragma once
// Opens "Grandeur calculée" from the computed channel's box (click, Enter or
// Space), with parameter reading paused meanwhile.
#include <QObject>

class QWidget;
class TAcquisitionFenetre;
class TVYKmainForm;
class TvoieCalcDlg;

class TvoieCalculeeFenetre : public QObject {
  Q_OBJECT
 public:
  TvoieCalculeeFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TvoieCalculeeFenetre() override;

  // True when the acquisition was set up again.
  bool ouvre();

 signals:
  // The dialog is about to run modally (tests drive it).
  void dialogue(TvoieCalcDlg* d);

 protected:

 private:
  void titre();

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TvoieCalcDlg* dlg_ = nullptr;  // created on first use, kept
};
