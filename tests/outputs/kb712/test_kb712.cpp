// The external generator's label, commands and formula sweep.
#include <gtest/gtest.h>

#include <vector>

#include "commun/separateur.h"
#include "core/outputs/kb712/kb712.h"

namespace {

using commandes::GammeKB;

class KB712 : public AvecSeparateur {};

// Runs once for each decimal separator in the instantiation below, and sep() builds the expected
// label for the separator in use. Each label reads as the range's lower bound plus the position
// times the span over 256: 5 + 128 × 495 / 256 = 252.5 Hz, and 5 + 42 × 495 / 256 ≈ 86.2 Hz. The
// code is padded to three columns before the semicolon.
TEST_P(KB712, LabelOfThePositionInEachRange) {
  EXPECT_EQ(kb712::libelle(128, GammeKB::Hz5_Hz500), sep("SA0=128 ; f=252.5 Hz"));
  EXPECT_EQ(kb712::libelle(0, GammeKB::Hz5_Hz500), sep("SA0=0   ; f=5.0 Hz"));
  EXPECT_EQ(kb712::libelle(42, GammeKB::Hz5_Hz500), sep("SA0=42  ; f=86.2 Hz"));
  EXPECT_EQ(kb712::libelle(255, GammeKB::mHz50_Hz5), sep("SA0=255 ; f=5.0 Hz"));
  EXPECT_EQ(kb712::libelle(255, GammeKB::Hz500_kHz50), sep("SA0=255 ; f=49.8 kHz"));
}

INSTANTIATE_TEST_SUITE_P(Separateurs, KB712, ::testing::Values('.', ','), nomSeparateur);

// Codes above 255 are held at 255. The period label is 256 steps of intervalle milliseconds: 256 ×
// 55 ms = 14.08 s, shown as 14 s. For 32, 256 × 32 × 55 ms = 450.56 s, shown as 451 s.
TEST(KB712Commandes, CodesAndPeriod) {
  EXPECT_EQ(kb712::commande(0), "WDAC 0 0");
  EXPECT_EQ(kb712::commande(300), "WDAC 0 255");
  EXPECT_EQ(kb712::motControle(GammeKB::mHz50_Hz5), "WSBLOC 29");
  EXPECT_EQ(kb712::motControle(GammeKB::Hz5_Hz500), "WSBLOC 31");
  EXPECT_EQ(kb712::motControle(GammeKB::Hz500_kHz50), "WSBLOC 30");
  EXPECT_EQ(kb712::intervalle(1), 55);
  EXPECT_EQ(kb712::libellePeriode(1), "Période 14 s");    // 14.08
  EXPECT_EQ(kb712::libellePeriode(32), "Période 451 s");  // 450.56
}

// Each pas() call moves t on by 1/256 and wraps after 256 calls; the default formula gives
// round(255 × t). The 259th call has t = 2/256, so 300 × 2/256 − 20 ≈ −17.7, which is clamped to
// 0. A formula that fails to read keeps the previous one, stored without its blanks.
TEST(KB712Commandes, SweepFollowsTheFormulaAndWraps) {
  kb712::Tbalayage b;
  std::vector<int> p;
  for (int i = 0; i < 258; ++i) p.push_back(b.pas());
  EXPECT_EQ(p[0], 1);      // t = 1/256: round(0.996)
  EXPECT_EQ(p[127], 128);  // t = 128/256: 127.5, halves to even
  EXPECT_EQ(p[255], 255);  // t = 256/256
  EXPECT_EQ(p[256], 0);    // back to 0
  EXPECT_EQ(p[257], 1);
  std::string message;
  ASSERT_TRUE(b.fixeExpression("300*t - 20", message));
  EXPECT_EQ(b.pas(), 0);  // t = 2/256: clamped
  EXPECT_FALSE(b.fixeExpression("t*(", message));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(b.expression(), "300*t-20");
}

}  // namespace
