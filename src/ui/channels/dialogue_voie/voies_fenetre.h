#pragma once
// The measured channels' boxes of the main window open the channel dialog:
// a click on a box or its value (a drag still drags), or Enter or the space
// bar on a box that has the focus. Parameter reading is paused meanwhile;
// the settings are applied again when the channel changed.
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>

class TAcquisitionFenetre;
class TBrixoVykDlg;
class TCapteursFenetre;
class TVYKmainForm;
class QWidget;
class Tvoie;

class TVoiesFenetre : public QObject {
  Q_OBJECT
 public:
  TVoiesFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition, TCapteursFenetre& capteurs);
  ~TVoiesFenetre() override;

  // The dialog of the channel of a slot 6..10; false when it does not open
  // (another slot, the optical-fork mode).
  bool ouvre(int slot);
  TBrixoVykDlg& dialogue() { return *dialogue_; }

 signals:
  // A dialog is about to run modally (tests drive it).
  void dialogueOuvert(QWidget* d);

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TCapteursFenetre& capteurs_;
  std::unique_ptr<TBrixoVykDlg> dialogue_;
  QObject* appui_ = nullptr;
  QPoint depart_;
};
