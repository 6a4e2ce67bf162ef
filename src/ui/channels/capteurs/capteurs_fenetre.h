#pragma once
// The file menu's "Fichier capteurs" (the user's list) and "Fichier
// capteurs DB15" (the recognised sensors): their dialogs, with parameter
// reading paused meanwhile, and the save to the user's sensor file.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class IHorloge;
class QWidget;
class TAcquisitionFenetre;
class TCapteur;
class TVYKmainForm;
class Tvoie;
struct TactionsCapteurs;

class TCapteursFenetre : public QObject {
  Q_OBJECT
 public:
  // Also gives the DB15 recognition the oxygen probe's calibration.
  TCapteursFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition, IHorloge& horloge);
  ~TCapteursFenetre() override;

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
  // "&Etalonnage" of a channel: the procedure its sensor calls for; true
  // when its calibration may have changed.
  bool etalonne(QWidget* parent, Tvoie& voie);

 signals:
  // A dialog of these commands is about to run modally (tests drive it).
  void dialogue(QWidget* d);

 private:
  void aide(int contexte);
  bool editeCapteur(QWidget* parent, TCapteur& c);
  TactionsCapteurs actions(std::function<bool(QWidget*, int)> modifie);

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  IHorloge& horloge_;
};
