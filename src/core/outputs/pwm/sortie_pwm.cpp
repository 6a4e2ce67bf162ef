/*
 * Turns the PWM output's frequency and duty ratio into timer values for a 16 MHz clock. Each
 * setter checks its range and then calls calculePWM. calculePWM picks how many times to halve the
 * clock, computes the period and duty codes, and writes back the frequency and duty the timer will
 * really produce. CodePWM recomputes before building its command. serie125 rounds a value to the
 * 1-2-5 series.
 */
#include "core/outputs/pwm/sortie_pwm.h"

#include <cstdint>

#include "core/link/commandes/commandes.h"

using namespace commandes;

// Channel number 0: the output has no slot of the set.
TsortiePWM::TsortiePWM()
    : TvoieNonEA("Vpwm", "V", "Sorties modulation de largeur d'impulsions", 0) {
  FnumBrixo = -1;
}

TsortiePWM::~TsortiePWM() = default;

std::string TsortiePWM::GetNomVoieBrixo() const { return std::string("PWM") + PWMi; }

namespace {
constexpr std::int64_t horlogePWM = 16000000;  // Hz
}

bool TsortiePWM::fixeFrequence(std::int32_t hertz) {
  if (hertz <= 50 || hertz >= 50000) return false;
  Ffrequence = hertz;
  calculePWM();
  return true;
}

bool TsortiePWM::fixeDuty100(std::int32_t pourcent) {
  if (pourcent <= 0 || pourcent >= 100) return false;
  Fduty100 = pourcent;
  calculePWM();
  return true;
}

void TsortiePWM::calculePWM() {
  // A frequency no file should hold (0, or above the clock) gives no output
  // rather than a division by zero.
  std::int64_t periode = Ffrequence > 0 ? horlogePWM / Ffrequence : 0;
  Fhorloge = 0;
  // Halving until the period fits 16 bits: 1000 Hz gives 16000 ticks and no halving; 50 Hz gives
  // 320000, then 160000, 80000, 40000, so Fhorloge ends at 3.
  while (periode > 65535 && Fhorloge < 4) {
    ++Fhorloge;
    periode /= 2;
  }
  Fperiode = std::int32_t(periode);
  FcodeDuty = std::int32_t(std::int64_t(Fduty100) * periode / 100);
  // The bound is strict, so a period of exactly 65535 ticks is refused as well.
  FperiodeOK = periode > 0 && periode < 65535;
  if (periode > 0) {
    // The stored frequency becomes the one the timer produces: 7000 Hz gives a period of 2285
    // ticks, and 16000000 / 2285 stores 7002.
    Ffrequence = std::int32_t((horlogePWM / periode) >> Fhorloge);
    // The duty is also read back from the truncated code: 50 % of 2285 gives code 1142, which
    // stores 49 %.
    Fduty100 = std::int32_t(std::int64_t(FcodeDuty) * 100 / periode);
  }
}

std::string TsortiePWM::CodePWM() {
  calculePWM();
  if (!FperiodeOK) return "WPWM";
  return WPWM(PWMi, FcodeDuty, Fperiode, Fhorloge);
}

std::int32_t serie125(std::int32_t a) {
  if (a <= 0) return 0;
  std::int32_t p = 1;
  while (a / p >= 10) p *= 10;
  const std::int32_t m = a / p;
  if (m <= 2) return p * m;
  if (m <= 5) return p * 5;
  return p * 10;
}
