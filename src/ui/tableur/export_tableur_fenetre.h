#pragma once
// "Exporter vers un tableur…", in the file menu and in the graph's menu:
// asks for a name, writes the workbook of the sweep on screen (values,
// chart, the experiment's details) with a progress dialog while it works,
// and tells the user in French when the file could not be written. The
// sweep is held while the dialog is open, as for the other data commands.

#include <QObject>

class IecrivainClasseur;
class QAction;
class QProgressDialog;
class TAcquisitionFenetre;
class TEchangeFenetre;
class TVYKmainForm;

class TexportTableurFenetre : public QObject {
  Q_OBJECT
 public:
  TexportTableurFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition,
                        TEchangeFenetre& echange, IecrivainClasseur& ecrivain);

  static const char* const texteCommande;
  static const char* const filtreClasseur;

  QAction* commande() const { return action_; }
  void exporte();

 signals:
  // The progress dialog is shown (tests look at it).
  void progressionOuverte(QProgressDialog* dialogue);

 private:
  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TEchangeFenetre& echange_;
  IecrivainClasseur& ecrivain_;
  QAction* action_ = nullptr;
};
