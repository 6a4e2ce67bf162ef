#pragma once
// "Renseignements sur la page courante": the page comment, where the data
// go in the companion program, and the page constant (one value, or one per
// page for "&Une page par grandeur"). Reads and writes the exchange's
// fields, the destination among them.
#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QTableWidget;
class TechangeDonnees;
class TgrapheVYK;

class TConstanteDlg : public QDialog {
  Q_OBJECT
 public:
  TConstanteDlg(TechangeDonnees& echange, const TgrapheVYK& graphe, QWidget* parent = nullptr);

  // The dialog's contents from the fields, then modal; true on OK.
  bool execute();

  QLineEdit *EditComm, *NomEdit, *UniteEdit, *SignifEdit, *ValeurEdit;
  QButtonGroup* NewPageCB;
  QTableWidget* GridEdit;

  static const char* const texteNombreMalEcrit;

 public slots:
  void reject() override;

 signals:
  // The dialog is about to show (tests answer it); help asked.
  void ouvert(TConstanteDlg* d);
  void aideDemandee();

 private:
  void remplit();
  void montreDestination(int d);
  void OKBtnClick();
  void prendChamps();

  TechangeDonnees& echange_;
  const TgrapheVYK& graphe_;
};
