/*
 * Quotients that snap a result lying within a few ulps of an integer or a half to that value, then
 * round to even or truncate.
 */
#include "core/numbers/arrondis.h"

#include <cfloat>
#include <cmath>

#include "core/numbers/nombres.h"

namespace balayage {

std::int64_t quotientArrondi(double a, double b) {
  if (b == 0) return 0;
  const double q = a / b;
  if (!std::isfinite(q)) return 0;
  const double d = 2 * q;
  // 0.0355/0.001 doubles to about 70.99999, which is near 71, so the half 35.5 rounds to even and
  // gives 36.
  const double m = arrondiPair(d);
  if (std::fabs(d - m) <= 32 * DBL_EPSILON * std::fmax(1.0, std::fabs(m)))
    return arrondiEntier(m / 2);
  return arrondiEntier(q);
}

std::int64_t quotientTronque(double a, double b) {
  if (b == 0) return 0;
  if (!std::isfinite(a / b)) return 0;
  return ::quotientTronque(a, b);
}

}  // namespace balayage
