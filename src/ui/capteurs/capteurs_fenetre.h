#pragma once
// The file menu's "Fichier capteurs" (the user's list) and "Fichier
// capteurs DB15" (the recognised sensors): their dialogs, with parameter
// reading paused meanwhile, and the save to the user's sensor file.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class TAcquisitionFenetre;
class TVYKmainForm;

class TCapteursFenetre : public QObject {
  Q_OBJECT
 public:
  TCapteursFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);

  // Where "&Enregistrer" writes: the user's own file.
  std::string fichier;
  // A Yes/No question and an error box (tests answer them).
  std::function<bool(const QString&)> confirme;
  std::function<void(const QString&)> erreur;

  void listeCapteurs();
  void capteursAuto();
  // Writes the file; a failure says why. The computer's settings then
  // name the file, as they name the configuration folder.
  bool enregistre();

 signals:
  // A dialog of these commands is about to run modally (tests drive it).
  void dialogue(QWidget* d);

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
};
