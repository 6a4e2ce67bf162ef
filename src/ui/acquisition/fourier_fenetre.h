#pragma once
// The spectrum in the main window: the "Fourier" button, the spectrum box
// under the oscilloscope with its "Options FFT" group, and the spectrum's
// computation at each full redraw of the oscilloscope.

#include <QObject>
#include <QString>

#include "core/display/fourier/fourier.h"

class QCheckBox;
class QGroupBox;
class QImage;
class QLineEdit;
class QToolButton;
class TAcquisitionFenetre;
class TdessinGraphe;
class TspectreBox;
class TVYKmainForm;

class TspectreFenetre : public QObject {
  Q_OBJECT
 public:
  TspectreFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TspectreFenetre() override;

  TspectreBox* boite() const { return boite_; }
  // The mode and the counts in force (the counts are the configuration's).
  const TreglagesSpectre& reglages() const { return reglages_; }
  int nbreFreqAff() const;
  int nbreHarmoniqueAff() const;

 private:
  void construitOptions(QWidget* parent);
  void apresDessin(QImage& tampon, const TdessinGraphe& d);
  void montre(bool oui);
  // The mode's line count in the edit box, its hints on the edit and the
  // spin buttons.
  void majOptions();
  void appliqueNbre();
  void fixeNbre(int n, bool redessine);
  int& nbreDuMode();
  void redessineOscillo();
  void traceSpectre();

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TanalyseSpectre analyse_;
  TreglagesSpectre reglages_;
  TspectreBox* boite_ = nullptr;
  QGroupBox* OptionsFFT = nullptr;
  QToolButton* EchelleAutoBtn = nullptr;
  QCheckBox* HarmoniquesCB = nullptr;
  QLineEdit* NbreRaiesEdit = nullptr;
  QToolButton* NbreRaiesHaut = nullptr;
  QToolButton* NbreRaiesBas = nullptr;
  QCheckBox* DecibelCB = nullptr;
  QString derniereTrace_;
  int periode_ = 0;
  int jeton_ = 0;
};
