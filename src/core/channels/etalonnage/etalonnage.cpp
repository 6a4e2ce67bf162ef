/*
 * Computes calibration lines, value = UnVolt x volts + Offset, from reference points or
 * potentiometer readings. It also finds a potentiometer setting by bisection, through a callback
 * that carries out each trial. Failures come back as ok = false with a message rather than as
 * exceptions.
 */
#include "core/channels/etalonnage/etalonnage.h"

#include <cmath>

#include "core/numbers/nombres.h"

TdroiteEtalonnage droiteDeuxPoints(double y1, double U1, double y2, double U2) {
  TdroiteEtalonnage d;
  if (y1 == valeurAbsente || y2 == valeurAbsente || U1 == valeurAbsente || U2 == valeurAbsente ||
      y1 == y2) {
    d.message = msgPointsNonDefinis;
    return d;
  }
  // The negated test also rejects a NaN difference. Example: (1 V, 10) and (3 V, 30) give slope 10
  // and offset 30 - 10 x 3 = 0.
  if (!(std::fabs(U2 - U1) > 0.078125)) {
    d.message = msgEtalonnageImprecis;
    return d;
  }
  d.ok = true;
  d.UnVolt = (y2 - y1) / (U2 - U1);
  d.Offset = y2 - d.UnVolt * U2;
  return d;
}

double offsetPourZero(double r, double UnVolt, double v) {
  if (r == valeurAbsente || !std::isfinite(r)) r = 0;
  return r - UnVolt * v;
}

TbissectionPotar bissectionPotar(int a, const std::function<bool(int)>& auDessus) {
  TbissectionPotar b;
  // Example: a = 512 reading above leaves 0..512, and nine halvings bring the bounds next to each
  // other, so etapes is 9.
  int bas = 0, haut = 1024;
  if (auDessus(a))
    haut = a;
  else
    bas = a;
  b.dernierMilieu = a;
  while (haut - bas > 1) {
    const int m = (bas + haut) / 2;
    b.dernierMilieu = m;
    ++b.etapes;
    if (auDessus(m))
      haut = m;
    else
      bas = m;
  }
  return b;
}

const char* libelleResultatPotar(int k, bool butee) {
  if (!butee) return libelleEtalonnageEffectue;
  return k == 2 || k == 3 ? libelleEtalonnageLogiciel : libelleEtalonnageImpossible;
}

void correctionLogicielle(int k, double attendu, double OffsetC0, double UnVoltC0, double v,
                          double& UnVolt, double& Offset) {
  // Example for k = 3: expected 8, sensor offset 0 and a reading of 2 V give a slope of 4. Other
  // values of k change nothing.
  if (k == 2) Offset = attendu - UnVoltC0 * v;
  else if (k == 3 && v != 0) UnVolt = (attendu - OffsetC0) / v;
}

TdroiteEtalonnage droitePotarsFixes(double attendu2, double U2, double attendu3, double U3) {
  TdroiteEtalonnage d;
  if (U2 == U3) {
    d.message = msgEtalonnageImprecis;
    return d;
  }
  d.ok = true;
  d.UnVolt = (attendu2 - attendu3) / (U2 - U3);
  d.Offset = attendu2 - U2 * d.UnVolt;
  return d;
}

char lettrePrise(int entree) {
  static constexpr char lettres[] = "AAFFBBCCGHGH";
  return entree >= 0 && entree < 12 ? lettres[entree] : '?';
}

void reporteSurUnite(double UnVoltCu, double UnVoltC0, double OffsetCu, double OffsetC0, double& UnVolt,
                     double& Offset) {
  if (UnVoltC0 == 0) return;
  // Example: slopes 20 and 10 give x = 2, which doubles UnVolt and adds twice the old offset to
  // the units' offset difference.
  const double x = UnVoltCu / UnVoltC0;
  UnVolt = UnVolt * x;
  Offset = OffsetCu - OffsetC0 + x * Offset;
}
