#pragma once
// The ultrasound module in the window: its box in the channel panel (the
// echo delay, an error button after a clap too weak) and the help dialog
// that a click on either shows. The acquisition goes on meanwhile.

#include <QDialog>
#include <QObject>

class QGroupBox;
class QToolButton;
class TAcquisitionFenetre;
class TVYKmainForm;

class TAideBrulonDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TAideBrulonDlg(QWidget* parent = nullptr);
  ~TAideBrulonDlg() override;
};

class TbrulonFenetre : public QObject {
  Q_OBJECT
 public:
  TbrulonFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TbrulonFenetre() override;
  // The click on the box or its error button: the help, made for this
  // showing and freed after it.
  void BrulonGBClick();
  // The dialog while it is shown (tests read it).
  TAideBrulonDlg* dialogue() const { return dialogue_; }

 private:
  TVYKmainForm& fenetre_;
  QGroupBox* boite_ = nullptr;
  QToolButton* ErreurBtn = nullptr;
  TAideBrulonDlg* dialogue_ = nullptr;
};
