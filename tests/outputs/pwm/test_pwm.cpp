// The PWM output's timer values, its limits and the 1-2-5 steps of its
// window's buttons.
#include <gtest/gtest.h>

#include "core/outputs/pwm/sortie_pwm.h"

namespace {

// The cases fit a period of 16 000 000 / (frequency × divider) ticks, where clock codes 0, 2 and 4
// give dividers 1, 4 and 16, and the period has to fit in 16 bits. At 15 Hz even ÷16 gives 66666,
// so the command is the bare "WPWM". The duty code is period × duty / 100 truncated, so 5333 × 10
// / 100 gives 533, which reads back as 9 %. The command is "WPWM output dutyCode period
// clockCode".
TEST(SortiePWM, TimerValuesAndTheCommand) {
  const struct {
    int frequence, duty;
    int periode, horloge, codeDuty, frequenceLue, dutyLu;
    const char* commande;
  } cas[] = {
      {1000, 50, 16000, 0, 8000, 1000, 50, "WPWM 0 8000 16000 0"},
      {100, 50, 40000, 2, 20000, 100, 50, "WPWM 0 20000 40000 2"},
      {1000, 33, 16000, 0, 5280, 1000, 33, "WPWM 0 5280 16000 0"},
      {20, 50, 50000, 4, 25000, 20, 50, "WPWM 0 25000 50000 4"},  // only a file brings it
      {15, 50, 66666, 4, 33333, 15, 50, "WPWM"},  // does not fit even divided by 16
      {3000, 10, 5333, 0, 533, 3000, 9, "WPWM 0 533 5333 0"},
  };
  for (const auto& c : cas) {
    TsortiePWM p;
    p.Ffrequence = c.frequence;
    p.Fduty100 = c.duty;
    EXPECT_EQ(p.CodePWM(), c.commande) << c.frequence;
    EXPECT_EQ(p.Fperiode, c.periode) << c.frequence;
    EXPECT_EQ(p.Fhorloge, c.horloge) << c.frequence;
    EXPECT_EQ(p.FcodeDuty, c.codeDuty) << c.frequence;
    EXPECT_EQ(p.Ffrequence, c.frequenceLue) << c.frequence;
    EXPECT_EQ(p.Fduty100, c.dutyLu) << c.frequence;
  }
  TsortiePWM p;
  // PWMi is the output character placed right after "WPWM".
  p.PWMi = '1';
  EXPECT_EQ(p.CodePWM(), "WPWM 1 8000 16000 0");
}

// 49999 Hz gives 16 000 000 / 49999 → 320 ticks, which reads back as exactly 50000 Hz.
TEST(SortiePWM, LimitsAreRefusedAndChangeNothing) {
  TsortiePWM p;
  EXPECT_FALSE(p.fixeFrequence(50));
  EXPECT_FALSE(p.fixeFrequence(50000));
  EXPECT_EQ(p.Ffrequence, 1000);
  EXPECT_TRUE(p.fixeFrequence(51));
  EXPECT_EQ(p.Ffrequence, 51);
  EXPECT_TRUE(p.fixeFrequence(49999));
  EXPECT_EQ(p.Ffrequence, 50000);  // what the timer makes of it
  EXPECT_FALSE(p.fixeDuty100(0));
  EXPECT_FALSE(p.fixeDuty100(100));
  EXPECT_TRUE(p.fixeDuty100(99));
  EXPECT_EQ(p.Fduty100, 98);  // 316 of 320 ticks at 50 kHz
}

TEST(SortiePWM, AFileFrequenceNoTimerCanMakeGivesNoOutput) {
  TsortiePWM p;
  for (int f : {0, -3, 20000000}) {
    p.Ffrequence = f;
    EXPECT_EQ(p.CodePWM(), "WPWM") << f;
  }
}

// serie125 rounds to a 1-2-5 value: 250 gives 200, 4000 gives 5000. Doubling 20000 gives 50000,
// and lowering 100 gives 50, which is 1-2-5 but at the refused limit, so the frequency stays where
// it was.
TEST(SortiePWM, ButtonsStepAlongOneTwoFive) {
  TsortiePWM p;
  std::vector<int> haut, bas;
  for (int i = 0; i < 6; ++i) {
    p.fixeFrequence(serie125(2 * p.Ffrequence));
    haut.push_back(p.Ffrequence);
  }
  EXPECT_EQ(haut, (std::vector<int>{2000, 5000, 10000, 20000, 20000, 20000}));
  p.fixeFrequence(1000);
  for (int i = 0; i < 4; ++i) {
    p.fixeFrequence(serie125(p.Ffrequence / 2));
    bas.push_back(p.Ffrequence);
  }
  EXPECT_EQ(bas, (std::vector<int>{500, 200, 100, 100}));
  EXPECT_EQ(serie125(1), 1);
  EXPECT_EQ(serie125(7), 10);
  EXPECT_EQ(serie125(250), 200);
  EXPECT_EQ(serie125(4000), 5000);
}

}  // namespace
