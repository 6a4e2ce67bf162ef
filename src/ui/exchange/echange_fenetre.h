#pragma once
// The data commands of the file menu: "Enregistrer données" (the transfer
// table to a text file, or a CSV file for spreadsheets), "Copier données"
// (the same table to the clipboard, with an HTML table beside it that
// spreadsheets paste as numbers) and "Sauver données (XML)". Asks for file
// names with Qt's save dialog in the data folder, places the clipboard
// text, and tells the user in French when a file could not be written.

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QFileDialog;
class TAcquisitionFenetre;
class TVYKmainForm;
struct TresultatEcriture;

class TEchangeFenetre : public QObject {
  Q_OBJECT
 public:
  TEchangeFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);

  // The menu handlers.
  void FileSaveBtnClick();
  void ClipSaveItemClick();
  void SaveXMLClick();

  // The texts of the save dialogs, as they stand.
  static const char* const filtreTableur;
  static const char* const filtreXml;
  // Beside the tab-separated table: the CSV file spreadsheets read as numbers.
  static const char* const filtreCsv;

  // The name the user confirmed in a save dialog; empty when cancelled.
  // With `filtre`, the dialog also offers `autres` and says which was chosen.
  QString demandeNom(const QString& titre, const QString& filtre, const QString& extension,
                     const QStringList& autres = {}, QString* choisi = nullptr);
  void signaleEchec(const TresultatEcriture& r);

 signals:
  // A save dialog is about to open (tests answer it).
  void dialogueOuvert(QFileDialog* dialogue);

 private:
  // False when there were too few points to write a file.
  bool sauveXml();
  QAction* action(const char* texte) const;

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
};
