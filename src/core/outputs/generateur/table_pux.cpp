/*
 * Builds the PUX sample table: one period of sine, square or triangle over n samples, turned into
 * codes 0..16384, in a vector that is always tailleMaxi long with the unused entries left at 0.
 */
#include "core/outputs/generateur/table_pux.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/numbers/nombres.h"

namespace tablePUX {

int code(double volts) {
  // The scale is inverted: 0 V gives 8192, +10 V gives 0 and -10 V gives 16384.
  const double c = std::clamp(volts * -16384 / 20, -1e9, 1e9);
  return int(std::clamp<std::int64_t>(arrondiEntier(c) + 8192, 0, 16384));
}

std::vector<std::int32_t> calcule(TsignalPUX signal, double amplitude, double offset,
                                  double duty, int n) {
  std::vector<std::int32_t> data(tailleMaxi, 0);
  n = std::clamp(n, 4, tailleMaxi);
  if (signal == TsignalPUX::sinus) {
    for (int i = 0; i < n; ++i)
      data[std::size_t(i)] = code(std::sin(2 * std::numbers::pi * i / n) * amplitude + offset);
    return data;
  }
  // The break index; with n 100 and duty 0.5, c is 50. Keeping it within 2..n-2 leaves both parts
  // nonzero divisors.
  const int c = int(std::clamp<std::int64_t>(arrondiEntier(n * duty), 2, n - 2));
  const bool carre = signal == TsignalPUX::carre;
  for (int i = 0; i <= c; ++i) {
    const double v = carre ? -amplitude : (2 * amplitude / c) * i - amplitude;
    data[std::size_t(i)] = code(v + offset);
  }
  const double e = 2 * amplitude / (n - c);
  for (int j = c + 1; j < n; ++j) {
    // The falling part starts from +A at c and stops one step short of -A, which sample 0 of the
    // next period reaches.
    const double v = carre ? amplitude : amplitude + c * e - j * e;
    data[std::size_t(j)] = code(v + offset);
  }
  return data;
}

}  // namespace tablePUX
