#pragma once
// "Configuration des capteurs": one sensor of the user's list, on two
// pages ("&Options", "&Grandeur"). OK takes the fields into the sensor only
// when every number in them reads; otherwise the reader's message is shown
// and the dialog stays open with the sensor as it was.
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TCapteur;

class TCapteurCfgDlg : public QDialog {
  Q_OBJECT
 public:
  TCapteurCfgDlg(TCapteur& capteur, std::function<void(int)> aide, QWidget* parent = nullptr);

  QTabWidget* Pages;
  QComboBox* EAcombo;
  QCheckBox *PotarCB, *AmpliCB, *ExpressionCB;
  QLineEdit *TitreEdit, *AideEdit, *MiniEdit, *MaxiEdit;
  QLineEdit *NomEdit, *UniteEdit, *SignifEdit, *ZeroEdit, *PenteEdit, *ExpressionEdit;
  QLabel *PenteLabel, *ZeroLabel;
  QGroupBox* AffichageGB;
  // An error box (tests answer it).
  std::function<void(const QString&)> erreur;

 public slots:
  void accept() override;

 private:
  void majLibelles();
  void majExpression();

  TCapteur& capteur_;
};
