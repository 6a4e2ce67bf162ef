#pragma once
// The arithmetic of the calibration procedures: two reference points, the
// zero adjustment, the bisection of a recognised sensor's potentiometer and
// the software correction that follows it, the fixed potentiometers. The
// dialogs take readings and show the texts; the results are computed here.

#include <functional>
#include <string>

inline constexpr const char* msgPointsNonDefinis = "Points d'\u00e9talonnage non d\u00e9finis";
inline constexpr const char* msgEtalonnageImprecis = "Etalonnage impr\u00e9cis";
inline constexpr const char* libelleEtalonnageEffectue = "Etalonnage effectu\u00e9";
inline constexpr const char* libelleEtalonnageLogiciel = "Etalonnage logiciel";
inline constexpr const char* libelleEtalonnageImpossible = "Etalonnage impossible";

// A linear calibration: value = UnVolt x volts + Offset.
struct TdroiteEtalonnage {
  bool ok = false;
  std::string message;  // why not, when not ok
  double UnVolt = 0;
  double Offset = 0;
};

// Through (U1, y1) and (U2, y2). Any of them missing (valeurAbsente) or
// y1 = y2: "Points d'étalonnage non définis"; the voltages no further apart
// than 0.078125 V (256 codes): "Etalonnage imprécis".
TdroiteEtalonnage droiteDeuxPoints(double y1, double U1, double y2, double U2);
// "Capteur linéaire": through (U1, y1) and the origin.
inline TdroiteEtalonnage droiteParOrigine(double y1, double U1) {
  return droiteDeuxPoints(y1, U1, 0, 0);
}

// Zero adjustment: the offset that makes the reading v (V) read r; an
// unreadable reference counts as 0.
double offsetPourZero(double r, double UnVolt, double v);

// Bisection of a potentiometer (settings 0..1024) by trials: `auDessus(p)`
// sets p and tells whether the sensor then reads above its expected value.
// The stored setting a is tried first. The result is the last middle tried
// and the number of steps.
struct TbissectionPotar {
  int dernierMilieu = 0;
  int etapes = 0;
  // The potentiometer hit an end stop (middle >= 1021 or <= 3): its setting
  // is to be left as stored.
  bool butee() const { return dernierMilieu >= 1021 || dernierMilieu <= 3; }
};
TbissectionPotar bissectionPotar(int a, const std::function<bool(int)>& auDessus);

// The label shown after the bisection of potentiometer k: at an end stop
// potentiometers 2 ("offset") and 3 ("gain") are corrected in software.
const char* libelleResultatPotar(int k, bool butee);

// After potentiometer 2 ("offset") or 3 ("gain"), the channel is corrected
// from one reading of v volts: the offset so that v reads the expected
// value with the sensor's slope, or the slope so that v reads it above the
// sensor's offset. A gain reading of 0 V leaves the slope as it was.
void correctionLogicielle(int k, double attendu, double OffsetC0, double UnVoltC0, double v,
                          double& UnVolt, double& Offset);

// Fixed potentiometers: the line through the voltages U2, U3 recorded for
// potentiometers 2 and 3 and their expected values.
TdroiteEtalonnage droitePotarsFixes(double attendu2, double U2, double attendu3, double U3);

// The socket's letter of an input 0..11, as printed on the interface.
char lettrePrise(int entree);

// A calibration made in a recognised sensor's first unit, carried to its
// unit u: with x = UnVoltC[u] / UnVoltC[0], UnVolt x x and
// Offset = OffsetC[u] - OffsetC[0] + x Offset. A first unit of slope 0
// carries nothing.
void reporteSurUnite(double UnVoltCu, double UnVoltC0, double OffsetCu, double OffsetC0, double& UnVolt,
                     double& Offset);
