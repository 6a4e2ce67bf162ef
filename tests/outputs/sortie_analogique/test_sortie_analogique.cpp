// The analog output: volts of its codes, its ramps, and the computed
// waveform's codes, period, availability and whole periods.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {

TEST(SortieAnalogique, VoltsOfTheCodes) {
  TsortieAnalogique s;
  s.SAi = '1';
  EXPECT_DOUBLE_EQ(s.ValeurVolt(0), -5);
  EXPECT_NEAR(s.ValeurVolt(128), 0.0196, 1e-4);
  EXPECT_DOUBLE_EQ(s.ValeurVolt(255), 5);
  s.SAi = '0';
  EXPECT_DOUBLE_EQ(s.ValeurVolt(51), 1);
}

TEST(SortieAnalogique, RampsShareTheirJoiningPoint) {
  TsortieAnalogique s;
  s.NbreRampes = 2;
  s.DebutSortie = {0, 100, 0, 0, 0, 0};
  s.FinSortie = {100, 0, 0, 0, 0, 0};
  s.calcVecteur();
  EXPECT_EQ(s.NbreInterSA, 201);
  EXPECT_EQ(s.vecteurCourant[100], 100);
  EXPECT_EQ(s.vecteurCourant[101], 99);
  EXPECT_EQ(s.vecteurCourant[200], 0);
  s.DebutSortie = {0, 50, 0, 0, 0, 0};
  s.FinSortie = {100, 0, 0, 0, 0, 0};
  s.calcVecteur();
  EXPECT_EQ(s.NbreInterSA, 152);
  EXPECT_EQ(s.vecteurCourant[101], 50);
  // A ramp whose start is its end gives two points, a and a - 1.
  s.NbreRampes = 1;
  s.DebutSortie = {30, 0, 0, 0, 0, 0};
  s.FinSortie = {30, 0, 0, 0, 0, 0};
  s.calcVecteur();
  EXPECT_EQ(s.NbreInterSA, 2);
  EXPECT_EQ(s.vecteurCourant[1], 29);
  // No ramp at all: one from 0 to 128; the range with a sixteenth above and
  // the bottom at 0 when within that margin.
  s.NbreRampes = 0;
  s.calcVecteur();
  EXPECT_EQ(s.NbreInterSA, 129);
  const double maxi = s.ValeurVolt(128);
  EXPECT_NEAR(s.Fmaxi, maxi + maxi / 16, 1e-12);
  EXPECT_EQ(s.Fmini, 0);
}

TEST(EmissionSA, CodesPeriodAndAvailability) {
  EXPECT_EQ(emissionSA::code(-1, 0), 0);
  EXPECT_EQ(emissionSA::code(6, 0), 255);
  EXPECT_EQ(emissionSA::code(1, 0), 51);
  EXPECT_EQ(emissionSA::code(0, 1), 128);  // 127.5 to the even neighbour
  EXPECT_EQ(emissionSA::code(std::nan(""), 0), 0);
  EXPECT_EQ(emissionSA::periode(0.001), 1000);
  EXPECT_EQ(emissionSA::periode(0.0000105), 20);
  EXPECT_EQ(emissionSA::periode(0.5), 32767);
  EXPECT_FALSE(emissionSA::disponible(0.00001, 1000));
  EXPECT_TRUE(emissionSA::disponible(0.001, 1000));
  EXPECT_FALSE(emissionSA::disponible(0.001, 16));
  EXPECT_FALSE(emissionSA::disponible(0.04, 1000));
  EXPECT_EQ(emissionSA::indiceSyntaxe({"V1", "V2"}, "Vsa"), "Syntaxe : V1[i]*0.3V2[i]*0.3Vsa[i-1]*0.1");
  EXPECT_EQ(emissionSA::texteVariables({"V1", "V2"}, "Vsa"), "Variables :  V1 V2 Vsa");
}

TEST(EmissionSA, WholePeriodsOfACosine) {
  std::vector<double> x(2000);
  for (const auto& [periode, attendu] : {std::pair{100, 2000}, std::pair{300, 1800}}) {
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::cos(2 * std::numbers::pi * double(i) / periode);
    EXPECT_EQ(emissionSA::PeriodesEntieres(x.data(), 2000), attendu) << periode;
  }
  EXPECT_EQ(emissionSA::PeriodesEntieres(x.data(), 9), 9);
}

}  // namespace
