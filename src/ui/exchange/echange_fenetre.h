#pragma once
// The data commands of the file menu: "Enregistrer données" (the transfer
// table to a text file), "Copier données" (the same table to the
// clipboard) and "Sauver données (XML)". Asks for file names with Qt's
// save dialog in the data folder, places the clipboard text, and tells the
// user in French when a file could not be written.

#include <QObject>
#include <QString>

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

 signals:
  // A save dialog is about to open (tests answer it).
  void dialogueOuvert(QFileDialog* dialogue);

 private:
  // The name the user confirmed in a save dialog; empty when cancelled.
  QString demandeNom(const QString& titre, const QString& filtre, const QString& extension);
  // False when there were too few points to write a file.
  bool sauveXml();
  void signaleEchec(const TresultatEcriture& r);
  QAction* action(const char* texte) const;

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
};
