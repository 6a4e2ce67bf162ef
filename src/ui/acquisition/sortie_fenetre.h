#pragma once
// The computed waveform's panel "Calcul de la valeur de la sortie
// analogique": the expression, "Validation", the state of the output and
// the names that may be used. The acquisition control sends the table after
// each sweep and stops it; the panel shows what it does.

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TAcquisitionFenetre;
class TemissionSA;
class TVYKmainForm;

class TsortieFenetre : public QObject {
  Q_OBJECT
 public:
  TsortieFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TsortieFenetre() override;

  QLineEdit* ExpressionGBFedit = nullptr;
  QLabel* ExpressionLabel = nullptr;
  QPushButton* MajBtn = nullptr;
  QToolButton* SaactifBtn = nullptr;
  QLabel* LabelGBF = nullptr;
  TemissionSA& emission();
  // "Validation": compiled and sent, or the compiler's message.
  bool valide();
  // The "Sortie analogique" dialog, modal, the activity suspended; true on OK.
  bool ouvreDialogue();

 protected:

 private:
  void apresDessin();
  void lance();
  void arrete();

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  int jeton_ = 0;
};
