#pragma once
// What the user does on the oscilloscope and around it: the readout of the
// nearest point, the drags of the trigger level and of the pre-trigger
// line, the abscissa buttons and their drag onto the graph, the time
// markers of a long recording, the three screen states with the channel
// panel's layouts, and printing and copying the graph.

#include <QObject>
#include <functional>
#include <QPoint>
#include <QString>
#include <vector>

#include "core/display/interaction/interaction.h"

class QImage;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPrinter;
class QPushButton;
class TAcquisitionFenetre;
class TOscillo;
class TVYKmainForm;

class ToscilloFenetre : public QObject {
  Q_OBJECT
 public:
  ToscilloFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~ToscilloFenetre() override;

  QLabel* Labelx = nullptr;
  QLabel* LabelY = nullptr;
  Tcurseur curseur() const { return curseur_; }
  tEtatEcran etatEcran() const { return etatEcran_; }
  void fixeEtatEcran(tEtatEcran e);
  // "Repère": a marker at the instant of the next point.
  void placeRepere();
  const std::vector<QLineEdit*>& editsReperes() const { return edits_; }
  // The graph as the clipboard gets it (640 x 400).
  QImage copieGraphe();
  // The graph on a page of this printer; false when it could not start.
  bool imprime(QPrinter& imprimante);
  // "Enregistrer graphe": the graph as a PDF page or a PNG picture, chosen
  // by the file's suffix. Empty when written, else the French reason.
  QString enregistreGraphe(const QString& chemin);
  // Where "Enregistrer graphe" writes (a file dialog; tests replace it).
  std::function<QString()> choisitFichierGraphe;

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  TOscillo* oscillo() const;
  void mouvement(QMouseEvent* e);
  void appui(QMouseEvent* e);
  void relache(QMouseEvent* e);
  void montreLecture(const TpointProche& p);
  void choisitAbscisse(int slot);
  void apresDessin();
  void dispositionPanneau();
  void majBoutonsAbscisse();
  void majMenus();
  // "Imprimer": the print dialog, which also offers a PDF file.
  void imprimeAvecDialogue();
  void enregistreGrapheChoisi();
  bool modeDeplacable() const;
  bool pointsEnArrivee() const;
  void traceSiChange(QString& dernier, const QString& ligne);
  // The user's option that lets the abscissa buttons be dragged.
  bool dragPermis() const;

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  Tcurseur curseur_ = curNone;
  QPoint pointCurseur_;
  tEtatEcran etatEcran_ = eNormal;
  std::vector<QLineEdit*> edits_;
  // Which boxes of the channel panel were shown and active at the last layout.
  QString signaturePanneau_;
  QObject* sourceGlisse_ = nullptr;  // an abscissa button or a channel box being pressed
  QPoint departGlisse_;
  int jeton_ = 0;
  QString derniereLecture_;
  QString dernierSurvol_;
};
