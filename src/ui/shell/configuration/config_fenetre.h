#pragma once
// The "Fichier" menu's "Ouvrir config.", "Enregistrer Config." (with the
// protocol dialog) and "Config. actuelle = par défaut": the file dialogs
// and messages; the session reads, applies and writes.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TAcquisitionFenetre;
class TVYKmainForm;
class Tconfiguration;

class TConfigFenetre : public QObject {
  Q_OBJECT
 public:
  TConfigFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TConfigFenetre() override;

  Tconfiguration& configuration();

  // The file chosen in the open (sauver false) or save dialog; empty when
  // cancelled. Tests put their choice here.
  std::function<QString(bool sauver)> choisitFichier;

  // The menu commands.
  void FileOpen();
  void FileSaveAs();

 private:
  QString dialogueFichier(bool sauver);
  void dossierChoisi(const QString& fichier);

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
};
