#pragma once
// The PUX II generator's table: up to 16001 14-bit codes played on G0.

#include <cstdint>
#include <vector>

enum class TsignalPUX { carre, triangle, sinus };

namespace tablePUX {
inline constexpr int tailleMaxi = 16001;
// Code of a level in volts: 16384 for -10 V, 8192 for 0 V, 0 for +10 V.
int code(double volts);
// The table of n samples (2 < n <= 16001; beyond n the codes are 0) for a
// peak amplitude and an offset in volts and a duty ratio 0.01..0.99.
std::vector<std::int32_t> calcule(TsignalPUX signal, double amplitude, double offset,
                                  double duty, int n);
}  // namespace tablePUX
