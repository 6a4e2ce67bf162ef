#pragma once
// The "Point par point" group of the settings panel: "Automatique" and its
// percentage, "sur Front" with the edge input and "Un point sur". They set
// the point mode's controls and the configuration that stores them.

#include <QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TAcquisitionFenetre;
class TmodePoint;
class TVYKmainForm;

class TpointFenetre : public QObject {
  Q_OBJECT
 public:
  TpointFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TpointFenetre() override;

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  // Controls := the configuration (the group is shown: settings applied).
  void remplit();
  // Mode and configuration := the controls.
  void applique();

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TmodePoint* mode_ = nullptr;
  // The phase mode records its points the same way.
  TmodePoint* filtre_ = nullptr;
  QGroupBox* groupe_ = nullptr;
  QCheckBox* auto_ = nullptr;
  QSpinBox* delta_ = nullptr;
  QCheckBox* front_ = nullptr;
  QLabel* labelFront_ = nullptr;
  QSpinBox* frontUD_ = nullptr;
  QLabel* unSurLabel_ = nullptr;
  QSpinBox* unSur_ = nullptr;
  bool remplissage_ = false;
};
