/*
 * Drives the frequency channel: FreqEA11 chooses between edge-period queries and automatic
 * level-crossing ones, and litCompte turns an answer into ValeurCourante using the matching tick.
 */
#include "core/counters/frequence/frequence.h"

#include <algorithm>
#include <cmath>

#include "core/link/commandes/commandes.h"
#include "core/numbers/nombres.h"

double frequenceDuCompte(std::uint32_t n, double tick) {
  // !(tick > 0) also rejects a NaN tick; for example, n = 2000 at 5e-7 s gives 1/(2000 × 5e-7) =
  // 1000 Hz.
  if (n == 0 || !(tick > 0)) return 0;
  return 1 / (double(n) * tick);
}

Tfrequence::Tfrequence() : TvoieNonEA("f", "Hz", "Fr\u00e9quence", 5) {
  Fmini = miniF;
  Fmaxi = maxiF;
  FnumBrixo = -1;
}

Tfrequence::~Tfrequence() = default;

std::string Tfrequence::GetNomVoieBrixo() const {
  return FreqEA11 ? "EAD1" : "EF" + std::to_string(numVoie);
}

std::string Tfrequence::calibreVoie() const { return formatUnite(maxiF); }

std::string Tfrequence::AffVoltmetre() const {
  double v = valeurAff;
  if (!(v >= 1) || !std::isfinite(v)) return {};
  int puissance = 0;
  if (v >= 1e6) {
    v /= 1e6;
    puissance = 6;
  } else if (v >= 1000) {
    v /= 1000;
    puissance = 3;
  }
  // With v now in 1..1000, 3 - a decimals give four significant digits: 12345 Hz becomes 12.345
  // with power 3, a = 1, and two decimals.
  const int a = std::clamp(int(std::floor(std::log10(v))), 0, 3);
  return formatFixe(v, 3 - a) + " " + NomAff(puissance);
}

std::string Tfrequence::Commande(bool pux) const {
  if (!FreqEA11) return commandes::WPER(numVoie);
  return pux ? commandes::WAUTOpux(numVoie, seuil) : commandes::WAUTO(seuil);
}

std::string Tfrequence::Stop(bool pux) const {
  if (!FreqEA11) return commandes::WPER_ARRET;
  return pux ? commandes::WAUTO_ARRET_PUX : commandes::WAUTO_ARRET;
}

bool Tfrequence::litCompte(std::uint32_t n, bool repondu, double dtPivane, bool seuilUnHertz) {
  if (!repondu || n == 0) return false;
  const double f = frequenceDuCompte(n, FreqEA11 ? tickFrequenceAuto : dtPivane);
  ValeurCourante = f;
  return !(FreqEA11 && seuilUnHertz && f < 1);
}

void Tfrequence::majEchelle(bool estAbscisse) {
  // Non-positive bounds also fall back to a linear scale and clear axeLog.
  axeLog = axeLog && estAbscisse;
  if (axeLog && miniF > 0 && maxiF > 0) {
    Fmini = std::log10(miniF);
    Fmaxi = std::log10(maxiF);
  } else {
    axeLog = false;
    Fmini = miniF;
    Fmaxi = maxiF;
  }
}
