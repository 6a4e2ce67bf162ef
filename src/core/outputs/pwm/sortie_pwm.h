#pragma once
// The PWM output: lives beside the acquisition set, in no slot.

#include <cstdint>
#include <string>

#include "core/channels/model/voie_non_ea.h"

class TsortiePWM : public TvoieNonEA {
 public:
  TsortiePWM();
  ~TsortiePWM() override;
  // "PWM0" or "PWM1".
  std::string GetNomVoieBrixo() const override;

  // Accepted only strictly between 50 and 50000 Hz, and strictly between 0
  // and 100 %; then the timer values are recomputed and the stored ones
  // become what the timer produces. False: refused, nothing changed.
  bool fixeFrequence(std::int32_t hertz);
  bool fixeDuty100(std::int32_t pourcent);
  // Period in 16 MHz clock ticks, the smallest divider (0..4 halvings) that
  // fits it in 16 bits, and the duty code.
  void calculePWM();
  // The command that starts the output, or the bare "WPWM" when the period
  // does not fit the timer even with the largest divider.
  std::string CodePWM();

  // --- fields, in the order of the model ---
  std::int32_t Ffrequence = 1000;  // Hz
  std::int32_t Fduty100 = 50;      // percent
  std::int32_t Fperiode = 0;
  std::int32_t Fhorloge = 0;
  std::int32_t FcodeDuty = 0;
  bool FperiodeOK = false;
  char PWMi = '0';
};

// The 1-2-5 value of the decade of a (a > 0): a leading digit 1 or 2 stays,
// 3..5 becomes 5, 6..9 the next power of ten (4000 gives 5000, 250 gives 200).
std::int32_t serie125(std::int32_t a);
