#pragma once
// How a channel is drawn: the pixel scale, the graduation ladder shared by
// every axis, and the per-channel scale the drawing keeps for each slot.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"

namespace echellePixel {

// Far off-screen pixels are clamped rather than wrapped, so that a line
// towards them keeps its direction.
inline constexpr double limitePixel = 1e8;

// Pixel a * v + b of a linear axis, -1 for the no-value marker and for a
// non-finite result. Branch-free, as it runs once per sample: after adding
// 1.5 x 2^52 the low 32 bits of the double hold the rounded pixel
// (|p| <= 1e8), halves to even.
inline int pixelLineaire(double a, double b, double v) {
  constexpr double aimant = 6755399441055744.0;
  const double p = a * v + b;
  const bool valide = v != valeurAbsente && p - p == 0;  // p - p is NaN for inf and NaN
  const double c = std::min(std::max(valide ? p : 0.0, -limitePixel), limitePixel);
  const double t = c + aimant;
  std::uint64_t u;
  std::memcpy(&u, &t, sizeof u);
  return valide ? int(std::int32_t(std::uint32_t(u))) : -1;
}

// Extremes of v[0..n-1] (n >= 1) over the values that are not NaN, and
// whether any value is NaN (both extremes stay NaN if every value is). The
// no-value marker counts as a value: it can only matter where it lies
// between the extremes, which is for the caller to check.
struct Textremes {
  double bas;
  double haut;
  bool nan;
};
Textremes extremes(const double* v, std::size_t n);

}  // namespace echellePixel

// The graduation ladder shared by every axis.
namespace graduation {
// Ceiling and floor that take a value within a few ulps of an integer as
// that integer, so that exact decimal quotients (7200/6/900) do not step over.
double plafond(double x);
double plancher(double x);
// Exact powers of ten for the usual exponents (pow may be one ulp off).
double puissance10(int e);
// Floor of e/3 towards minus infinity.
int tiersPlancher(int e);
// Step of an axis spanning `etendue` (> 0): 1, 2 or 5 x 10^k, the first
// giving fewer than ten intervals on a long axis (five otherwise); c gets
// the decade of the span.
double pas(double etendue, bool grandAxe, int& c);
}  // namespace graduation

// The drawing of one channel: its screen scale (value to pixel and back),
// the graduation of its axis, the band it occupies on the graph and its
// automatic-zoom range. The drawing owns one per slot; the channel it
// refers to belongs to the acquisition set.
class TCourbe {
 public:
  // Scale a = 1, b = 0, linear graduation, zoom range -10..10.
  TCourbe() = default;
  explicit TCourbe(Tvoie& v) : voie_(&v) {}

  Tvoie& voie() const { return *voie_; }
  void attache(Tvoie& v) { voie_ = &v; }

  // Pixel of value r; -1 (not drawn) for the no-value marker and, on a
  // logarithmic axis, for r <= 0 or a failed logarithm.
  int XWindow(double r) const;
  // XWindow of n values at once (the drawing's inner loop).
  void XWindowBloc(const double* r, int* pixels, std::size_t n) const;
  // Value at pixel xi (linear scale).
  double XMonde(int xi) const;
  // Graduation of an axis from min to max: deltaAxe, pointDebut, exposant,
  // NbreChiffre and axeDateTime. grandAxe: room for fewer than ten intervals
  // (otherwise fewer than five). A reversed or empty channel range is put
  // right on the way.
  void setDelta(bool grandAxe, double min, double max);
  // Label of a graduation value already divided by exposant.
  std::string FormatAxe(double x) const;
  // Extremes of the channel's vecteurAff[0..Nbre-1], widened by a fiftieth
  // of its range on each side and kept within it. An empty or fully missing
  // sweep gives the channel's range.
  void chercheMinmax(int Nbre, double& min, double& max) const;

  double a = 1;
  double b = 0;
  double deltaAxe = 1;
  double exposant = 1;
  double pointDebut = 0;
  bool axeDateTime = false;
  std::int32_t NbreChiffre = 3;
  std::int32_t courbeBottom = 0;
  std::int32_t courbeTop = 0;
  double miniLoupe = -10;
  double maxiLoupe = 10;

 private:
  Tvoie* voie_ = nullptr;
};
