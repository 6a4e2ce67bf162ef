/*
 * Checks TCourbe, the scale that turns a channel's values into window pixels and back. It covers
 * the linear and logarithmic mapping in XWindow, its block form XWindowBloc and its inverse
 * XMonde. It also covers how setDelta picks the graduation step, first mark, exponent and digit
 * count, how labels are formatted, and the padded min/max search over displayed values. A TCourbe
 * is bound to a Tvoie by reference, so the axeLog, Fmini and Fmaxi set on the channel change what
 * the scale computes. Tests set the coefficients a and b directly or through setDelta and compare
 * results with worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "core/numbers/nombres.h"
#include "core/channels/model/voie.h"
#include "core/display/courbes/courbe.h"

namespace {

// A channel of input 1 and the scale the drawing keeps for it.
struct Tdessinee {
  explicit Tdessinee(const char* unite = "V") : v("V1", unite, "", 6) {}
  Tvoie v;
  // Declared after v because members are built in declaration order, so the channel exists before
  // the curve binds to it; swapping the two lines would bind c to an unconstructed Tvoie.
  TCourbe c{v};
};

// The last checks show the scale starts as the identity (pixel = 1·x + 0) and refers to the very
// channel it was built from, not a copy.
TEST(Courbe, CreationGivesTheDocumentedState) {
  Tvoie v("T", "mV", "tension", 7);
  EXPECT_FALSE(v.active);
  EXPECT_EQ(v.Fmini, -10);
  EXPECT_EQ(v.Fmaxi, 10);
  EXPECT_EQ(v.nom, "T");
  EXPECT_EQ(v.nomUnite(), "mV");
  EXPECT_EQ(v.signif, "tension");
  EXPECT_EQ(v.NumBrixo(), 1);
  EXPECT_FALSE(v.axeLog);
  const TCourbe c(v);
  EXPECT_EQ(&c.voie(), &v);
  EXPECT_EQ(c.a, 1);
  EXPECT_EQ(c.b, 0);
}

// XWindow gives -1, the "no pixel" mark, for a missing value, NaN or infinity, and on a log axis
// also for zero and negatives. Otherwise the pixel is a·x + b, with log10(x) in place of x on a
// log axis: 10 gives 2·10 + 100 = 120.
TEST(Courbe, XWindowSkipsMissingAndNonPositiveOnLogAxis) {
  Tdessinee d;
  TCourbe& c = d.c;
  c.a = 2;
  c.b = 100;
  EXPECT_EQ(c.XWindow(valeurAbsente), -1);
  EXPECT_EQ(c.XWindow(10), 120);
  EXPECT_EQ(c.XWindow(std::nan("")), -1);
  EXPECT_EQ(c.XWindow(INFINITY), -1);
  d.v.axeLog = true;
  EXPECT_EQ(c.XWindow(valeurAbsente), -1);
  EXPECT_EQ(c.XWindow(0), -1);
  EXPECT_EQ(c.XWindow(-5), -1);
  EXPECT_EQ(c.XWindow(1000), 106);  // 2 x 3 + 100
}

// With b = 0.5 every result is a tie: 0.5 goes to 0, 1.5 to 2, -0.5 to 0 and 2.5 to 2, so halves
// go to the even neighbour rather than away from zero.
TEST(Courbe, XWindowRoundsHalvesToEven) {
  Tdessinee d;
  TCourbe& c = d.c;
  c.a = 1;
  c.b = 0.5;
  EXPECT_EQ(c.XWindow(0), 0);
  EXPECT_EQ(c.XWindow(1), 2);
  EXPECT_EQ(c.XWindow(-1), 0);
  EXPECT_EQ(c.XWindow(2), 2);
}

// The block conversion must agree value by value with the scalar one on rounding ties, special
// values and huge magnitudes, on both axis kinds.
TEST(Courbe, XWindowBlocEqualsXWindow) {
  const double valeurs[] = {0,    0.5,  1.5,   -0.5,     -1.5,  2.5,       valeurAbsente,
                            NAN,  INFINITY, -INFINITY, 1e300, -1e300, 123.456, -7.25, 3.5};
  for (const bool log : {false, true}) {
    Tdessinee d;
  TCourbe& c = d.c;
    c.a = 1;
    c.b = 0.5;
    d.v.axeLog = log;
    int pixels[std::size(valeurs)];
    c.XWindowBloc(valeurs, pixels, std::size(valeurs));
    for (std::size_t i = 0; i < std::size(valeurs); ++i)
      EXPECT_EQ(pixels[i], c.XWindow(valeurs[i])) << valeurs[i] << " log " << log;
  }
  Tdessinee d;
  TCourbe& c = d.c;
  // With a = 1e10, ±1 maps to ±1e10, beyond int range. The expected ±100000000 is the bound the
  // block form clamps to.
  c.a = 1e10;
  int p[2];
  const double v[] = {1, -1};
  c.XWindowBloc(v, p, 2);
  EXPECT_EQ(p[0], 100000000);  // far off-screen: clamped, not wrapped
  EXPECT_EQ(p[1], -100000000);
}

// XMonde undoes a·x + b. Pixel 300 with b = 300 is 0, and 4.5 survives the round trip because
// -20·4.5 + 300 = 210 is a whole pixel.
TEST(Courbe, XMondeInvertsTheLinearScale) {
  Tdessinee d;
  TCourbe& c = d.c;
  c.a = -20;
  c.b = 300;
  EXPECT_DOUBLE_EQ(c.XMonde(c.XWindow(4.5)), 4.5);
  EXPECT_DOUBLE_EQ(c.XMonde(300), 0);
}

// One axis case: unit, large or small axis, and bounds in; expected step, first graduation,
// exposant (the power of ten the labels are written in), digit count and whether the axis switches
// to date/time labels.
struct CasGraduation {
  const char* unite;
  bool grand;
  double min, max;
  double delta, debut, exposant;
  int chiffres;
  bool dateTime;
};

// Named after the axis, not the bytes of the case, so that the registered
// test names stay short and stable.
void PrintTo(const CasGraduation& k, std::ostream* os) {
  *os << k.unite << ' ' << k.min << ".." << k.max << (k.grand ? " grand" : " petit");
}

class Graduation : public ::testing::TestWithParam<CasGraduation> {};

// The channel range is set to the same bounds because setDelta reads and rewrites Fmini and Fmaxi.
// Tolerances scale with the step, since steps such as 0.002 are not exact in binary.
TEST_P(Graduation, SetDelta) {
  const CasGraduation& k = GetParam();
  Tdessinee d(k.unite);
  TCourbe& c = d.c;
  d.v.Fmini = k.min;
  d.v.Fmaxi = k.max;
  c.setDelta(k.grand, k.min, k.max);
  EXPECT_EQ(c.axeDateTime, k.dateTime);
  EXPECT_NEAR(c.deltaAxe, k.delta, std::fabs(k.delta) * 1e-12);
  EXPECT_NEAR(c.pointDebut, k.debut, std::fabs(k.delta) * 1e-9);
  EXPECT_NEAR(c.exposant, k.exposant, k.exposant * 1e-12);
  EXPECT_EQ(c.NbreChiffre, k.chiffres);
}

// A small axis takes a coarser step: 0..10 V gives 5 instead of 2. A single value 3..3 still gets
// a step of 0.2 from 3. The range 12.5..12.6 needs 4 digits to tell 12.51 from 12.52. Seconds from
// 900 up become date/time axes whose steps come from round durations, so 1000 s takes 180 s and 2
// h takes 1800 s.
INSTANTIATE_TEST_SUITE_P(
    Cas, Graduation,
    ::testing::Values(
        // Ten steps of 1 would be ten intervals, one too many.
        CasGraduation{"V", true, 0, 10, 2, 0, 1, 3, false},
        CasGraduation{"V", false, 0, 10, 5, 0, 1, 3, false},
        CasGraduation{"V", true, -0.005, 0.005, 0.002, -0.004, 1e-3, 3, false},
        CasGraduation{"V", true, -10, 10, 5, -10, 1, 3, false},
        CasGraduation{"V", true, 3, 3, 0.2, 3, 1, 3, false},
        // Exact decimal quotients must not step over: 0.1 / 0.05 is 2.
        CasGraduation{"V", true, 0.1, 0.4, 0.05, 0.1, 1e-3, 3, false},
        CasGraduation{"V", true, 0.3, 0.9, 0.1, 0.3, 1e-3, 3, false},
        CasGraduation{"Pa", true, 0, 120000, 20000, 0, 1e3, 3, false},
        CasGraduation{"V", true, 12.5, 12.6, 0.01, 12.5, 1e-3, 4, false},
        // Seconds below 900 stay numeric.
        CasGraduation{"s", true, 0, 800, 100, 0, 1, 3, false},
        CasGraduation{"s", true, 0, 7200, 1800, 0, 1, 4, true},
        CasGraduation{"s", true, 0, 36000, 7200, 0, 1, 4, true},
        CasGraduation{"s", true, 0, 1000, 180, 0, 1, 4, true},
        CasGraduation{"s", true, 0, 108000, 21600, 0, 1, 4, true},    // 5 h -> 6 h
        CasGraduation{"s", true, 0, 151200, 28800, 0, 1, 4, true},    // 7 h -> 8 h
        CasGraduation{"s", true, 0, 216000, 43200, 0, 1, 4, true},    // 10 h -> 12 h
        CasGraduation{"s", true, 0, 432000, 86400, 0, 1, 4, true},    // 20 h -> 24 h
        CasGraduation{"s", true, 0, 864000, 172800, 0, 1, 4, true}),  // 1.67 d -> 2 d
    [](const ::testing::TestParamInfo<CasGraduation>& i) { return "cas" + std::to_string(i.index); });

// setDelta puts reversed bounds in order both in the channel range (5, 1 becomes 1, 5) and in its
// arguments (8, 2 starts at 2). It widens an empty range 3..3 to 3..4 so there is room for a
// positive step.
TEST(Courbe, SetDeltaOrdersAndWidensRangesAndArguments) {
  Tdessinee d;
  TCourbe& c = d.c;
  d.v.Fmini = 5;
  d.v.Fmaxi = 1;
  c.setDelta(true, 8, 2);
  EXPECT_EQ(d.v.Fmini, 1);
  EXPECT_EQ(d.v.Fmaxi, 5);
  EXPECT_NEAR(c.pointDebut, 2, 1e-12);
  d.v.Fmini = d.v.Fmaxi = 3;
  c.setDelta(true, 3, 3);
  EXPECT_EQ(d.v.Fmaxi, 4);
  // Graduations run from pointDebut below Fmaxi: 3 .. 3.8.
  std::vector<double> g;
  // Same loop a drawing would run: a step of 0.2 gives five marks, and Fmaxi 4 itself is left out
  // by the strict comparison.
  for (int i = 0; c.pointDebut + i * c.deltaAxe < d.v.Fmaxi; ++i) g.push_back(c.pointDebut + i * c.deltaAxe);
  ASSERT_EQ(g.size(), 5u);
  EXPECT_NEAR(g.back(), 3.8, 1e-12);
}

// A NaN or infinite bound, or a span that overflows (1e308 minus -1e308 is infinite), must still
// leave a finite positive step; a zero or NaN step would stop a graduation loop like the one above
// from advancing.
TEST(Courbe, SetDeltaSurvivesNonFiniteBounds) {
  Tdessinee d;
  TCourbe& c = d.c;
  c.setDelta(true, -INFINITY, NAN);
  EXPECT_TRUE(std::isfinite(c.deltaAxe));
  EXPECT_GT(c.deltaAxe, 0);
  c.setDelta(true, -1e308, 1e308);
  EXPECT_TRUE(std::isfinite(c.deltaAxe));
  EXPECT_GT(c.deltaAxe, 0);
}

// The linear axis cases above use 3 digits; a log axis over 0..10 decades gets 4.
TEST(Courbe, LogarithmicAxisAlwaysPrintsFourDigits) {
  Tdessinee d("Hz");
  TCourbe& c = d.c;
  d.v.axeLog = true;
  c.setDelta(true, 0, 10);
  EXPECT_EQ(c.NbreChiffre, 4);
}

// The decimal separator is process-wide, so it is restored at the end to keep other tests
// unaffected. With 3 digits, 1.23456 prints as 1.23: three significant digits, not three decimals.
TEST(Courbe, FormatAxeUsesTheDigitsAndTheUsersSeparator) {
  Tdessinee d;
  TCourbe& c = d.c;
  c.NbreChiffre = 3;
  const char avant = separateurDecimal();
  fixeSeparateurDecimal('.');
  EXPECT_EQ(c.FormatAxe(2.5), "2.5");
  EXPECT_EQ(c.FormatAxe(-4), "-4");
  EXPECT_EQ(c.FormatAxe(1.23456), "1.23");
  fixeSeparateurDecimal(',');
  EXPECT_EQ(c.FormatAxe(2.5), "2,5");
  fixeSeparateurDecimal(avant);
}

// In every case here the found extremes are widened by 0.4 (1 gives 0.6..1.4) and then clipped to
// the channel's -10..10 range. With no value at all, the range itself is returned.
TEST(Courbe, ChercheMinmax) {
  Tdessinee d;
  TCourbe& c = d.c;
  double mi = 0, ma = 0;
  for (int i = 0; i < 100; ++i) d.v.vecteurAff[std::size_t(i)] = 1;
  c.chercheMinmax(100, mi, ma);
  EXPECT_NEAR(mi, 0.6, 1e-12);
  EXPECT_NEAR(ma, 1.4, 1e-12);
  // Missing points are not values; the widening stops at the range.
  d.v.vecteurAff[3] = valeurAbsente;
  d.v.vecteurAff[4] = 9.9;
  c.chercheMinmax(100, mi, ma);
  EXPECT_NEAR(mi, 0.6, 1e-12);
  EXPECT_EQ(ma, 10);
  for (int i = 0; i < 100; ++i) d.v.vecteurAff[std::size_t(i)] = valeurAbsente;
  c.chercheMinmax(100, mi, ma);
  EXPECT_EQ(mi, -10);
  EXPECT_EQ(ma, 10);
  // Zero points counts as no value, like the all-missing sweep just before.
  c.chercheMinmax(0, mi, ma);
  EXPECT_EQ(mi, -10);
  // Past the sweep: bounded by the vector, whose other entries are zeros.
  c.chercheMinmax(1 << 30, mi, ma);
  EXPECT_NEAR(mi, -0.4, 1e-12);
  EXPECT_NEAR(ma, 0.4, 1e-12);
}

// The fast search against the plain definition, on sweeps of every length
// around the lane width, with missing, NaN and infinite values anywhere
// (first included) or nowhere.
TEST(Courbe, ChercheMinmaxSkipsWhatIsNoValueWherever) {
  // Fixed seed, so every run replays the same values and the failure labels n and essai point to a
  // reproducible case.
  std::mt19937 alea(5);
  std::uniform_real_distribution<double> valeur(-3, 3);
  const double speciaux[] = {valeurAbsente, NAN, INFINITY, -INFINITY};
  Tdessinee d;
  TCourbe& c = d.c;
  for (int n = 1; n <= 11; ++n)
    for (int essai = 0; essai < 40; ++essai) {
      for (int i = 0; i < n; ++i) d.v.vecteurAff[std::size_t(i)] = valeur(alea);
      if (essai > 0) {
        // k special values are planted: n of them every fifth trial, otherwise 1 to 3, and none in
        // trial 0. Positions are drawn with replacement, so some may overwrite others.
        const int k = essai % 5 == 0 ? n : (essai / 4) % 3 + 1;
        for (int m = 0; m < k; ++m)
          d.v.vecteurAff[std::size_t(int(alea() % unsigned(n)))] = speciaux[alea() % 4];
      }
      double mi = INFINITY, ma = -INFINITY;
      for (int i = 0; i < n; ++i) {
        const double x = d.v.vecteurAff[std::size_t(i)];
        // Reference definition: only finite values other than valeurAbsente take part.
        if (x != valeurAbsente && std::isfinite(x)) {
          mi = std::min(mi, x);
          ma = std::max(ma, x);
        }
      }
      double attenduMin = -10, attenduMax = 10;
      // mi ≤ ma fails only when no value was finite; the result is then the channel's full range.
      if (mi <= ma) {
        attenduMin = std::max(mi - 0.4, -10.0);
        attenduMax = std::min(ma + 0.4, 10.0);
      }
      double obtenuMin = 0, obtenuMax = 0;
      c.chercheMinmax(n, obtenuMin, obtenuMax);
      EXPECT_EQ(obtenuMin, attenduMin) << n << " " << essai;
      EXPECT_EQ(obtenuMax, attenduMax) << n << " " << essai;
    }
}

}  // namespace
