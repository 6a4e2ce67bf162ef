#pragma once
// "Capteurs" from the file menu: the user's list of sensors, to view, add,
// remove and save. "Capteurs automatiques": the 22 recognised sensors, to
// view and save. Both ask before leaving unsaved changes.
#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;
class TlisteCapteur;

// What both lists share: saving, the questions, help.
struct TactionsCapteurs {
  std::function<bool()> enregistre;                 // false when it failed
  std::function<bool(const QString&)> confirme;     // a Yes/No question
  std::function<bool(QWidget*, int)> modifie;       // edits entry i; true on OK
  std::function<void(int)> aide;
};

class TChoixCapteursDlg : public QDialog {
  Q_OBJECT
 public:
  TChoixCapteursDlg(TlisteCapteur& liste, TactionsCapteurs actions, QWidget* parent = nullptr);

  QListWidget* Liste;
  QPushButton *EnregistrerBtn, *AjouterBtn, *SupprimerBtn, *ModifierBtn, *QuitterBtn;
  // Edits a new sensor before it joins the list; true on OK.
  std::function<bool(QWidget*, class TCapteur&)> ajoute;

  bool modifications() const { return change_; }

 public slots:
  void reject() override;

 private:
  void remplit();
  void ajouter();
  void supprimer();
  void modifier();

  TlisteCapteur& liste_;
  TactionsCapteurs actions_;
  bool change_ = false;
};

class TCapteurAutoDlg : public QDialog {
  Q_OBJECT
 public:
  TCapteurAutoDlg(TactionsCapteurs actions, QWidget* parent = nullptr);

  QListWidget* Liste;
  QPushButton *ModifierBtn, *EnregistrerBtn, *QuitterBtn;

 public slots:
  void reject() override;

 private:
  void remplit();

  TactionsCapteurs actions_;
  bool change_ = false;
};

// "&Capteurs" of the channel dialog: the sensor to bind to the channel, or
// "&Voltmètre" for none.
class TListeCapteursDlg : public QDialog {
  Q_OBJECT
 public:
  TListeCapteursDlg(const TlisteCapteur& liste, QWidget* parent = nullptr);

  QListWidget* Liste;
  QPushButton *OKBtn, *VoltmetreBtn, *AnnulerBtn;

  // What was chosen once the dialog is accepted: the row of the list, -1
  // for "&Voltmètre".
  int choix() const { return choix_; }

 private:
  int choix_ = -1;
};
