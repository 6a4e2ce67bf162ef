#pragma once
// The outputs reached from the main window: the low-frequency generator,
// the PWM outputs and the external generator (each a floating window of the
// "..." menu), and the two relay buttons.

#include <QObject>

class QDialog;
class TAcquisitionFenetre;
class TGBFForm;
class TGBF_PUX2Form;
class TKB712Form;
class TPWMForm;
class TVYKmainForm;

class TsortiesFenetre : public QObject {
  Q_OBJECT
 public:
  TsortiesFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TsortiesFenetre() override;

  // Each window is made at its first showing and kept.
  TGBFForm* generateur();
  TGBF_PUX2Form* generateurPux();  // the PUX II's, on G0
  TPWMForm* pwm();
  TKB712Form* kb712();

  // The frequency-response presets, the acquisition suspended meanwhile;
  // true when applied (the recording shown is then cleared).
  bool phaseValeurEfficace();
  bool phaseTBF();
  // The interface came back: the relays and every output window playing
  // send what they show again, and the status line says so.
  void retablit();

 signals:
  // A preset's dialog is about to run modally (tests drive it).
  void dialogue(QDialog* d);

 private:
  void relais(int numero, bool enfonce);
  void erreur(const QString& message);
  void decoche(const char* action);

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TGBFForm* generateur_ = nullptr;
  TGBF_PUX2Form* generateurPux_ = nullptr;
  TPWMForm* pwm_ = nullptr;
  TKB712Form* kb712_ = nullptr;
};
