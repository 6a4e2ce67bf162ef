/*
 * Holds the graduation arithmetic shared by all axes and the per-channel scale of TCourbe.
 * setDelta picks a 1-2-5 step through graduation::pas, or a clock step for long time axes. XWindow
 * and XWindowBloc map values to pixels as a x value + b. chercheMinmax scans vecteurAff through
 * echellePixel::extremes for the automatic zoom. The no-value marker, non-finite results and
 * failed logarithms all map to pixel -1, which the drawing treats as not drawn.
 */
#include "core/display/courbes/courbe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/numbers/nombres.h"

namespace graduation {

double plafond(double x) {
  const double r = std::nearbyint(x);
  // A value within 1e-9 (relative) of an integer counts as that integer, so plafond(8.0000000001)
  // is 8, not 9.
  if (std::fabs(x - r) <= 1e-9 * std::max(1.0, std::fabs(x))) return r;
  return std::ceil(x);
}

double plancher(double x) {
  const double r = std::nearbyint(x);
  if (std::fabs(x - r) <= 1e-9 * std::max(1.0, std::fabs(x))) return r;
  return std::floor(x);
}

double puissance10(int e) {
  static constexpr std::array<double, 23> positives{
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (e >= 0 && e < int(positives.size())) return positives[std::size_t(e)];
  // A negative exponent divides by an exact power, so 1e-3 is 1/1000. Exponents beyond ±22 fall
  // back to pow.
  if (e < 0 && -e < int(positives.size())) return 1.0 / positives[std::size_t(-e)];
  return std::pow(10.0, e);
}

// e = -1 gives -1, e = -3 gives -1, and e = -4 gives -2.
int tiersPlancher(int e) { return e >= 0 ? e / 3 : -((-e + 2) / 3); }

double pas(double etendue, bool grandAxe, int& c) {
  // A span of 37 gives c = 1 and d = 3.7.
  c = int(plancher(std::log10(etendue)));
  double d = etendue / puissance10(c);
  // log10 may land one ulp on the wrong side of a decade.
  if (d < 1) {
    --c;
    d = etendue / puissance10(c);
  } else if (d >= 10) {
    ++c;
    d = etendue / puissance10(c);
  }
  static constexpr std::array<double, 6> echelle{0.1, 0.2, 0.5, 1, 2, 5};
  const double limite = grandAxe ? 10 : 5;
  std::size_t k = 0;
  while (k < echelle.size() - 1 && !(d / echelle[k] < limite)) ++k;
  // 10^c x 0.2 written as 2 x 10^(c-1) keeps decimal steps exact.
  static constexpr std::array<int, 6> mantisse{1, 2, 5, 1, 2, 5};
  return mantisse[k] * puissance10(k < 3 ? c - 1 : c);
}

}  // namespace graduation

using graduation::plafond;
using graduation::plancher;
using graduation::puissance10;
using graduation::tiersPlancher;

namespace {

// Nearest integer, halves to even, for |p| <= limitePixel: adding and
// taking away 1.5 x 2^52 leaves no fraction under the default rounding.
inline int pixelDe(double p) {
  constexpr double aimant = 6755399441055744.0;
  const double c = std::clamp(p, -echellePixel::limitePixel, echellePixel::limitePixel);
  return int((c + aimant) - aimant);
}

}  // namespace

echellePixel::Textremes echellePixel::extremes(const double* v, std::size_t n) {
  double bas = v[0], haut = v[0];
  bool nan = false;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four lanes: min and max are loop-carried, one lane would wait on each.
  // minpd keeps its second operand when the first is NaN, so NaN is skipped.
  if (n >= 4) {
    // The lanes are seeded with v[0]. cmpunord marks any pair in which either value is NaN.
    __m128d b0 = _mm_set1_pd(bas), b1 = b0, h0 = b0, h1 = b0;
    __m128d d = _mm_setzero_pd();
    for (; i + 4 <= n; i += 4) {
      const __m128d w0 = _mm_loadu_pd(v + i);
      const __m128d w1 = _mm_loadu_pd(v + i + 2);
      b0 = _mm_min_pd(w0, b0);
      b1 = _mm_min_pd(w1, b1);
      h0 = _mm_max_pd(w0, h0);
      h1 = _mm_max_pd(w1, h1);
      d = _mm_or_pd(d, _mm_cmpunord_pd(w0, w1));
    }
    alignas(16) double t[2];
    _mm_store_pd(t, _mm_min_pd(b0, b1));
    // The two accumulators and their two lanes are folded into one minimum and one maximum.
    bas = std::min(t[0], t[1]);
    _mm_store_pd(t, _mm_max_pd(h0, h1));
    haut = std::max(t[0], t[1]);
    nan = _mm_movemask_pd(d) != 0;
  }
#endif
  // Tail, or the whole array without SSE2. A NaN never wins the comparisons, so it is skipped
  // unless it was the seed.
  for (; i < n; ++i) {
    const double w = v[i];
    bas = w < bas ? w : bas;
    haut = w > haut ? w : haut;
    nan = nan || w != w;
  }
  // A leading NaN seeded the extremes.
  if (bas != bas || haut != haut) {
    nan = true;
    // The scan restarts at the first non-NaN value. If every value is NaN, both extremes stay NaN.
    for (std::size_t k = 0; k < n; ++k)
      if (v[k] == v[k]) {
        bas = haut = v[k];
        for (; k < n; ++k) {
          bas = v[k] < bas ? v[k] : bas;
          haut = v[k] > haut ? v[k] : haut;
        }
        break;
      }
  }
  return {bas, haut, nan};
}

int TCourbe::XWindow(double r) const {
  // The marker is rejected before the logarithm, since it is positive and would otherwise get a
  // pixel.
  if (r == valeurAbsente || !std::isfinite(r)) return -1;
  double v = r;
  if (voie_->axeLog) {
    if (r <= 0) return -1;
    // A log axis places log10(r): r = 100 with a = 50 and b = 10 gives pixel 110.
    v = std::log10(r);
    if (!std::isfinite(v)) return -1;
  }
  const double p = a * v + b;
  if (!std::isfinite(p)) return -1;
  return pixelDe(p);
}

void TCourbe::XWindowBloc(const double* r, int* pixels, std::size_t n) const {
  // A log axis goes point by point through XWindow.
  if (voie_->axeLog) {
    for (std::size_t i = 0; i < n; ++i) pixels[i] = XWindow(r[i]);
    return;
  }
  std::size_t i = 0;
#if defined(__SSE2__)
  // echellePixel::pixelLineaire two at a time.
  const __m128d va = _mm_set1_pd(a), vb = _mm_set1_pd(b);
  const __m128d absent = _mm_set1_pd(valeurAbsente);
  const __m128d lim = _mm_set1_pd(echellePixel::limitePixel), moinsLim = _mm_set1_pd(-echellePixel::limitePixel);
  const __m128d aimant = _mm_set1_pd(6755399441055744.0);
  const __m128d zero = _mm_setzero_pd();
  for (; i + 2 <= n; i += 2) {
    const __m128d w = _mm_loadu_pd(r + i);
    const __m128d p = _mm_add_pd(_mm_mul_pd(va, w), vb);
    // A lane is valid when w is not the marker and p - p is zero, which rules out infinities and
    // NaN.
    const __m128d valide =
        _mm_and_pd(_mm_cmpneq_pd(w, absent), _mm_cmpeq_pd(_mm_sub_pd(p, p), zero));
    // Invalid lanes are zeroed before clamping, so the magnet addition never sees a NaN.
    const __m128d c = _mm_min_pd(_mm_max_pd(_mm_and_pd(valide, p), moinsLim), lim);
    const __m128i t = _mm_castpd_si128(_mm_add_pd(c, aimant));
    const __m128i m = _mm_castpd_si128(valide);
    // Low halves of the two lanes; -1 where not valid.
    const __m128i px = _mm_or_si128(_mm_shuffle_epi32(t, _MM_SHUFFLE(3, 3, 2, 0)),
                                    _mm_shuffle_epi32(_mm_xor_si128(m, _mm_set1_epi32(-1)),
                                                      _MM_SHUFFLE(3, 3, 2, 0)));
    // Two 32-bit pixels are stored per step. The scalar loop then handles an odd last value.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + i), px);
  }
#endif
  for (; i < n; ++i) pixels[i] = echellePixel::pixelLineaire(a, b, r[i]);
}

double TCourbe::XMonde(int xi) const {
  // A flat scale returns b rather than dividing by zero.
  if (a == 0) return b;
  return (xi - b) / a;
}

void TCourbe::setDelta(bool grandAxe, double min, double max) {
  double& Fmini = voie_->Fmini;
  double& Fmaxi = voie_->Fmaxi;
  // The channel range itself is put right, in place.
  if (Fmaxi < Fmini) std::swap(Fmini, Fmaxi);
  if (Fmaxi == Fmini) Fmaxi = Fmini + 1;
  if (!std::isfinite(min) || !std::isfinite(max)) {
    min = 0;
    max = 1;
  }
  if (min > max) std::swap(min, max);
  if (max == min) max = min + 1;
  if (!std::isfinite(max - min)) {  // range beyond doubles: halve it
    min /= 2;
    max /= 2;
  }
  const double A = std::max(std::fabs(min), std::fabs(max));
  // A seconds axis beyond 900 s uses clock steps. For 0..7200 the raw step is 1200, and
  // plafond(1200/900) x 900 gives 1800.
  axeDateTime = voie_->nomUnite() == "s" && A > 900;
  if (axeDateTime) {
    NbreChiffre = 4;
    double pas = (max - min) / 6;
    if (pas > 86400) {
      pas = plafond(pas / 86400) * 86400;
    } else if (pas > 3600) {
      auto h = arrondiEntier(pas / 3600);
      // Hour counts are snapped to 1, 2, 3, 4, 6, 8, 12 or 24, each of which divides a day; for
      // example, 5 hours become 6.
      if (h == 5)
        h = 6;
      else if (h == 7)
        h = 8;
      else if (h >= 9 && h <= 17)
        h = 12;
      else if (h >= 18 && h <= 24)
        h = 24;
      pas = double(h) * 3600;
    } else if (pas > 900) {
      pas = plafond(pas / 900) * 900;
    } else {
      pas = std::max(1.0, plafond(pas / 60)) * 60;
    }
    deltaAxe = pas;
    pointDebut = 0;
    exposant = 1;
    return;
  }
  int c = 0;
  // For -3..34 on a long axis the step is 5, pointDebut is 0 and exposant is 1. NbreChiffre is
  // ceil(log10 34) - floor(log10 5) = 2, raised to 3.
  deltaAxe = graduation::pas(max - min, grandAxe, c);
  NbreChiffre = int(plafond(std::log10(A)) - plancher(std::log10(deltaAxe)));
  pointDebut = plafond(min / deltaAxe) * deltaAxe;
  // exposant is the power of a thousand at or below the span's decade, so c = 4 gives 10^3.
  exposant = puissance10(3 * tiersPlancher(c));
  const int m = int(plafond(std::log10(A / exposant)));
  NbreChiffre = std::max({NbreChiffre, m, 3});
  if (NbreChiffre > 4 || voie_->axeLog) NbreChiffre = 4;
}

std::string TCourbe::FormatAxe(double x) const { return formatGeneral(x, NbreChiffre); }

void TCourbe::chercheMinmax(int Nbre, double& min, double& max) const {
  const Tvoie& c = *voie_;
  double bas = std::min(c.Fmini, c.Fmaxi);
  double haut = std::max(c.Fmini, c.Fmaxi);
  const double* v = c.vecteurAff.donnees();
  // Nbre is clamped to 0..maxPointsBalayage.
  const int n = std::clamp(Nbre, 0, int(maxPointsBalayage));
  double mi = std::numeric_limits<double>::infinity();
  double ma = -mi;
  if (n > 0 && v == nullptr) {
    mi = ma = 0;  // an untouched vector reads as zeros
  } else if (n > 0) {
    const echellePixel::Textremes e = echellePixel::extremes(v, std::size_t(n));
    mi = e.bas;
    ma = e.haut;
    // Missing and infinite values count as neither; NaN was skipped, and a
    // marker or an infinity between the extremes changes neither.
    const auto suspect = [](double x) { return x == valeurAbsente || std::isinf(x); };
    // A marker or infinity as an extreme forces a rescan that leaves them out. Any that lie
    // between the extremes were already harmless.
    if (suspect(mi) || suspect(ma)) {
      const double inf = std::numeric_limits<double>::infinity();
      mi = inf;
      ma = -inf;
      for (int j = 0; j < n; ++j) {
        const double x = v[j];
        const bool valide = x != valeurAbsente && x - x == 0;
        mi = std::min(mi, valide ? x : inf);
        ma = std::max(ma, valide ? x : -inf);
      }
    }
  }
  // No valid value at all (NaN only, or all missing) gives the channel's own range.
  if (!(mi <= ma)) {
    min = bas;
    max = haut;
    return;
  }
  const double marge = (haut - bas) / 50;
  // For a range of 0..10 and values 2..7, the margin is 0.2 and the result is 1.8..7.2.
  min = std::clamp(mi - marge, bas, haut);
  max = std::clamp(ma + marge, bas, haut);
}
