/*
 * The analog output channel in slot 2. It converts 8-bit codes to volts for SA0 or SA1 and builds
 * two kinds of sample vectors, ramps and stimulation pulses, together with a display range. Both
 * builders fill vecteurCourant with codes and vecteurAff with values through ValeurReal, and both
 * set NbreInterSA. borneStimulation clamps the pulse settings. The emissionSA helpers turn a
 * computed waveform back into codes, a playback period and a whole number of periods.
 */
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "core/numbers/nombres.h"

#include <cstdlib>

#include <cmath>

#include <algorithm>

#include "core/numbers/arrondis.h"
#include "core/link/commandes/commandes.h"

TsortieAnalogique::TsortieAnalogique() : TvoieNonEA("Vsa", "V", "Tension sortie analogique", 2) {
  FnumBrixo = -1;
}

TsortieAnalogique::~TsortieAnalogique() = default;

std::string TsortieAnalogique::GetNomVoieBrixo() const { return std::string("SA") + SAi; }

std::string TsortieAnalogique::calibreVoie() const {
  return SAi == '1' ? "\u00b15V" : "0-5 V";
}

double TsortieAnalogique::ValeurVolt(int V) const {
  // Code 255 gives 5 V on either output; code 0 gives 0 V on SA0 and 2 * 0 - 5 = -5 V on SA1.
  const double v = V * 5.0 / 255;
  return SAi == '1' ? 2 * v - 5 : v;
}

double TsortieAnalogique::unitePulse() const { return Base32Micro ? 0.000032 : 0.000512; }

std::string TsortieAnalogique::CodeWGO() const {
  return commandes::WGENEACQUI(SAi, FinSortie[0], nbrePulse, largeurPulse, distancePulse,
                               debutPulse, Base32Micro);
}

bool TsortieAnalogique::pulseHaut(std::int32_t i, double deltat) const {
  // Whole pulse units since the start, exact for exact decimal intervals.
  const std::int64_t d = balayage::quotientArrondi(i * deltat, unitePulse()) - debutPulse;
  // The spacing is kept at least 1 so the modulo and the division below never take zero.
  const std::int64_t distance = std::max<std::int32_t>(distancePulse, 1);
  // With start 2, spacing 10, width 2 and 2 pulses, d = 1..2 and d = 10..12 are high; d = 20 is
  // low because 20 / 10 is not below 2.
  return d > 0 && d % distance <= largeurPulse && d / distance < nbrePulse;
}

void TsortieAnalogique::calcVecteurNerf(std::int32_t NbrePoints, double deltat) {
  // n is bounded so that points 0..n all fit in the vectors.
  const std::int32_t n = std::clamp<std::int32_t>(NbrePoints, 0, std::int32_t(tailleVecteur) - 1);
  const double bas = ValeurReal(DebutSortie[0]);
  const double haut = ValeurReal(FinSortie[0]);
  for (std::int32_t i = 0; i <= n; ++i) {
    const bool h = pulseHaut(i, deltat);
    vecteurAff[std::size_t(i)] = h ? haut : bas;
    vecteurCourant[std::size_t(i)] = h ? FinSortie[0] : DebutSortie[0];
  }
  Fmaxi = 5;
  Fmini = SAi == '1' ? -5 : 0;
  NbreInterSA = n;
}

void TsortieAnalogique::borneStimulation() {
  using namespace bornesStimulation;
  // Any SAi other than '1' is taken as SA0.
  if (SAi != '1') SAi = '0';
  // The low level goes no higher than 247, so a high level at least 8 above it still fits within
  // 255.
  const int bas = std::clamp<int>(DebutSortie[0], 0, niveauMaxi - ecartNiveaux);
  DebutSortie[0] = std::int16_t(bas);
  FinSortie[0] = std::int16_t(std::clamp<int>(FinSortie[0], bas + ecartNiveaux, niveauMaxi));
  nbrePulse = std::clamp(nbrePulse, 1, nbreMaxi);
  largeurPulse = std::clamp(largeurPulse, 1, dureeMaxi - 1);
  // The spacing is at least the width plus one; since the width is at most 1023, the spacing can
  // always reach that.
  distancePulse = std::clamp(distancePulse, largeurPulse + 1, dureeMaxi);
  debutPulse = std::clamp(debutPulse, 1, dureeMaxi);
}

void TsortieAnalogique::calcVecteur() {
  // With no ramp, one default ramp from code 0 to code 128 is used.
  if (NbreRampes <= 0) {
    NbreRampes = 1;
    DebutSortie[0] = 0;
    FinSortie[0] = 128;
  }
  // No more ramps than the six slots of DebutSortie.
  NbreRampes = std::min<std::int32_t>(NbreRampes, std::int32_t(DebutSortie.size()));
  std::int32_t n = 0;
  for (std::int32_t r = 0; r < NbreRampes; ++r) {
    const int a = DebutSortie[std::size_t(r)];
    const int b = FinSortie[std::size_t(r)];
    const int c = a < b ? 1 : -1;
    // Equal ends still give two points, a and a - 1, because c is -1 and L is 1.
    const int L = std::max(std::abs(b - a), 1);
    // Ramps 0→10 then 10→0 give 11 points, then 10 more (9 down to 0), so n ends at 21.
    const bool jointe = r > 0 && a == FinSortie[std::size_t(r - 1)];
    for (int e = jointe ? 1 : 0; e <= L && n < std::int32_t(tailleVecteur); ++e) {
      const int code = a + c * e;
      vecteurCourant[std::size_t(n)] = std::int16_t(code);
      vecteurAff[std::size_t(n)] = ValeurReal(code);
      ++n;
    }
  }
  NbreInterSA = n;
  double mini = vecteurAff[0], maxi = mini;
  for (std::int32_t i = 1; i < n; ++i) {
    mini = std::min(mini, vecteurAff[std::size_t(i)]);
    maxi = std::max(maxi, vecteurAff[std::size_t(i)]);
  }
  // The range gets a margin of 1/16 of its span: 0..5 V gives m = 0.3125, so Fmaxi is 5.3125. A
  // non-negative minimum closer to 0 than m drops to 0, and a negative minimum keeps no margin.
  const double m = (maxi - mini) / 16;
  Fmaxi = maxi + m;
  if (mini >= 0) mini = mini < m ? 0 : mini - m;
  Fmini = mini;
}

namespace emissionSA {

bool disponible(double deltat, std::int32_t nbreInter) {
  return deltat > 0.00002 && deltat < 0.033 && nbreInter > 16;
}

int periode(double deltat) {
  const double us = deltat * 1e6;
  // A non-finite interval falls back to the shortest period, 20 µs.
  if (!std::isfinite(us)) return 20;
  return int(std::clamp<std::int64_t>(arrondiEntier(std::clamp(us, -1e9, 1e9)), 20, 32767));
}

std::uint8_t code(double x, int numero) {
  // On SA1, -5 V maps to 0 and +5 V to 255; on SA0, 0 V maps to 0 and 5 V to 255.
  const double c = numero == 1 ? (x + 5) * 255 / 10 : x * 255 / 5;
  // +infinity gives 255; -infinity and NaN give 0, since c > 0 is false for them.
  if (!std::isfinite(c)) return c > 0 ? 255 : 0;
  return std::uint8_t(std::clamp<std::int64_t>(arrondiEntier(std::clamp(c, -1e6, 1e6)), 0, 255));
}

std::int32_t PeriodesEntieres(const double* x, std::int32_t n) {
  // Fewer than 10 samples are left as they are.
  if (n < 10) return n;
  double mini = x[0], maxi = x[0];
  for (std::int32_t i = 1; i < n; ++i) {
    mini = std::min(mini, x[i]);
    maxi = std::max(maxi, x[i]);
  }
  const double mid = (maxi + mini) / 2;
  std::int32_t j = 1;
  while (j < n / 2 && !((x[j] - mid) * (x[0] - mid) < 0)) ++j;
  // Skipping 5 samples after each crossing passes over noise near the mid-level. k then stops at
  // the next crossing back and then at the one matching j, so k - j spans one full period.
  std::int32_t k = j + 5;
  while (k < n - 1 && (x[j] - mid) * (x[k] - mid) >= 0) ++k;
  k += 5;
  while (k < n - 1 && (x[j] - mid) * (x[k] - mid) <= 0) ++k;
  const std::int32_t P = k - j;
  // The period is kept only if it is longer than 10 samples and fits at least twice: n = 1000 with
  // P = 300 gives 900.
  if (P > 10 && n / P > 1) return (n / P) * P;
  return n;
}

std::string indiceSyntaxe(const std::vector<std::string>& entrees, const std::string& sortie) {
  std::string s = "Syntaxe : ";
  // The terms are joined with no operator between them.
  for (const std::string& e : entrees) s += e + "[i]*0.3";
  return s + sortie + "[i-1]*0.1";
}

std::string texteVariables(const std::vector<std::string>& entrees, const std::string& sortie) {
  std::string s = "Variables : ";
  for (const std::string& e : entrees) s += " " + e;
  return s + " " + sortie;
}

}  // namespace emissionSA
