// The spectrum under the oscilloscope: which inputs, what lines, how they
// are drawn and how the mouse stretches the frequency axis, on a canvas
// that records the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "core/numbers/nombres.h"
#include "core/display/dessin/canevas_enregistreur.h"
#include "core/display/fourier/fourier.h"

namespace {

// A square wave of frequency f sampled every dt, between -1 and 1.
std::vector<double> carre(int n, double f, double dt) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double phase = std::fmod((i + 0.5) * dt * f, 1.0);
    x[std::size_t(i)] = phase < 0.5 ? 1.0 : -1.0;
  }
  return x;
}

TentreeSpectre entree(int slot, const std::vector<double>& v, double etendue) {
  TentreeSpectre e;
  e.slot = slot;
  e.active = true;
  e.nom = "V" + std::to_string(slot - 5);
  e.unite = "V";
  e.couleur = 0x0000FF;
  e.etendue = etendue;
  e.Fmaxi = 10;
  e.valeurs = v.data();
  return e;
}

class Spectre : public ::testing::Test {
 protected:
  Spectre() {
    g.Canvas = &canevas;
    g.LimiteFenetre = Trect{0, 0, 800, 300};
  }
  TresultatSpectre calcule(const std::vector<TentreeSpectre>& e, int n, double dt) {
    return analyse.calcule(e, n, dt, reglages, g);
  }
  const TCourbeFourier& courbe(int slot) { return g.voieBrixo[std::size_t(slot - 6)]; }
  // Peaks shown, by decreasing amplitude.
  std::vector<double> frequencesDominantes(int slot, int combien) {
    std::vector<double> f;
    for (const int k : raiesDominantes(courbe(slot), g.NbreAff, combien))
      f.push_back(g.voieT.vecteurAff[std::size_t(k)]);
    return f;
  }

  TcanevasEnregistreur canevas;
  TgrapheFourier g;
  TanalyseSpectre analyse;
  TreglagesSpectre reglages;
};

// 0.1 s of a 100 Hz square wave in 1000 points, as a class would record it.
TEST_F(Spectre, SquareWaveLinesAndHarmonics) {
  const auto v = carre(1000, 100, 1e-4);
  const std::vector<TentreeSpectre> e{entree(6, v, 2)};
  auto r = calcule(e, 1000, 1e-4);
  ASSERT_TRUE(r.FFTok);
  EXPECT_EQ(g.Trace, trRaie);
  EXPECT_EQ(g.NbreInter, 512);
  // Lines 1/(1024 × 0.1 ms) apart: the three largest stand at the odd
  // harmonics, within one line.
  const double df = 1 / (1024 * 1e-4);
  EXPECT_DOUBLE_EQ(g.voieT.vecteurAff[1], df);
  const auto f = frequencesDominantes(6, 3);
  EXPECT_NEAR(f[0], 100, df);
  EXPECT_NEAR(f[1], 300, df);
  EXPECT_NEAR(f[2], 500, df);

  reglages.modeHarmoniques = true;
  r = calcule(e, 1000, 1e-4);
  ASSERT_TRUE(r.FFTok);
  EXPECT_EQ(r.periode, 100);
  EXPECT_EQ(g.Trace, trHisto);
  EXPECT_DOUBLE_EQ(g.voieT.vecteurAff[1], 100);
  const auto& a = courbe(6).vecteurAff;
  EXPECT_NEAR(a[3] / a[1], 1.0 / 3, 0.05 / 3);
  EXPECT_NEAR(a[5] / a[1], 1.0 / 5, 0.05 / 5);
  EXPECT_LT(a[2] / a[1], 0.05);
  EXPECT_LT(a[4] / a[1], 0.05);
}

TEST(VoiesSpectre, WidestSwingThenTheSecond) {
  auto e = [](int slot, bool active, double etendue) {
    TentreeSpectre t;
    t.slot = slot;
    t.active = active;
    t.etendue = etendue;
    return t;
  };
  EXPECT_EQ(voiesSpectre({e(6, true, 1), e(7, true, 3), e(8, true, 2)}), (std::vector<int>{7, 8}));
  EXPECT_EQ(voiesSpectre({e(6, true, 0), e(7, true, 0)}), (std::vector<int>{6}));
  EXPECT_EQ(voiesSpectre({e(6, false, 5), e(9, true, 1)}), (std::vector<int>{9}));
  EXPECT_EQ(voiesSpectre({}), (std::vector<int>{6}));
}

TEST_F(Spectre, TooFewPointsKeepTheLastSpectrumAndShortPeriodsAreNotFound) {
  const auto v = carre(1000, 100, 1e-4);
  ASSERT_TRUE(calcule({entree(6, v, 2)}, 1000, 1e-4).FFTok);
  EXPECT_FALSE(calcule({entree(6, v, 2)}, 512, 1e-4).calcule);
  EXPECT_TRUE(g.FFTok);
  EXPECT_TRUE(courbe(6).active);

  // A period of 20 samples: refused, and the box says so.
  reglages.modeHarmoniques = true;
  const auto court = carre(1000, 500, 1e-4);
  const auto r = calcule({entree(6, court, 2)}, 1000, 1e-4);
  EXPECT_TRUE(r.calcule);
  EXPECT_FALSE(r.FFTok);
  g.Peint(true);
  EXPECT_EQ(canevas.textes(), std::vector<std::string>{"Période non trouvée"});
}

TEST_F(Spectre, BadSignalsAreEitherRightOrNotDrawn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double mauvais : {valeurAbsente, nan, std::numeric_limits<double>::infinity()}) {
    auto v = carre(1000, 100, 1e-4);
    v[500] = mauvais;
    EXPECT_FALSE(calcule({entree(6, v, 2)}, 1000, 1e-4).FFTok);
    g.Peint(false);
  }
  // 1e300 and a flat zero are drawn without a broken axis.
  for (const double niveau : {1e300, 0.0}) {
    std::vector<double> v(8192, niveau);
    v[0] = -niveau;
    ASSERT_TRUE(calcule({entree(6, v, 2)}, 8192, 1e-3).FFTok);
    canevas.operations.clear();
    g.Peint(false);
    EXPECT_TRUE(std::isfinite(courbe(6).a) && courbe(6).a != 0);
    for (const auto& o : canevas.de(Toperation::oRemplit)) EXPECT_LE(o.rect.Bottom, 300);
  }
  // 60000 points: the first 8192; sampling of 1 µs and of 1 h.
  const auto long60k = carre(60000, 100, 1e-4);
  for (const double dt : {1e-6, 3600.0, 1e-4}) {
    SCOPED_TRACE(dt);
    ASSERT_TRUE(calcule({entree(6, long60k, 2)}, 60000, dt).FFTok);
    EXPECT_EQ(g.NbreInter, 4096);
    EXPECT_DOUBLE_EQ(g.voieT.vecteurAff[1], 1 / (8192 * dt));
    canevas.operations.clear();
    g.Peint(false);
    EXPECT_FALSE(canevas.de(Toperation::oLigne).empty());
    for (const auto& t : canevas.textes()) EXPECT_EQ(t.find("nan"), std::string::npos) << t;
  }
  EXPECT_FALSE(calcule({entree(6, long60k, 2)}, 60000, 0).FFTok);
}

// Decibels: the band spans 50 dB under the top; a line 0.2 % of the top
// (-54 dB) has no bar, a line at the top reaches the band's top.
TEST_F(Spectre, DecibelBarsStartAtTheBandBottom) {
  g.FFTok = true;
  g.Trace = trHisto;
  g.NbreAff = 4;
  g.NbreInter = 4;
  g.echelleDecibel = true;
  for (int k = 0; k <= 4; ++k) g.voieT.vecteurAff[std::size_t(k)] = 100.0 * k;
  g.voieT.maxi = 400;
  TCourbeFourier& c = g.voieBrixo[0];
  c.active = true;
  c.maxiVoie = 10;
  c.vecteurAff[0] = 0;
  c.vecteurAff[1] = 1;      // at the top: Fmaxi / 10
  c.vecteurAff[2] = 0.002;  // 0.2 % of maxi
  c.vecteurAff[3] = 0.5;
  g.Peint(false);
  std::vector<Toperation> barres;
  for (const auto& o : canevas.de(Toperation::oRemplit))
    if (o.rect.hauteur() > 0) barres.push_back(o);
  // The background, then lines 1 and 3 only (0 and 2 stay at the bottom).
  ASSERT_EQ(barres.size(), 3u);
  EXPECT_EQ(barres[1].rect.Bottom, c.courbeBottom);
  EXPECT_EQ(c.maxi, 1);
  EXPECT_EQ(barres[1].rect.Top, c.courbeTop);
  EXPECT_EQ(barres[2].rect.Bottom, c.courbeBottom);
  EXPECT_GT(barres[2].rect.Top, barres[1].rect.Top);
  EXPECT_EQ(c.pointDebut, -50);  // ⌈(20 log10 1 − 50) / 10⌉ × 10
  // A line above the scale's start raises it by 5 %.
  c.vecteurAff[3] = 2;
  g.Peint(false);
  EXPECT_DOUBLE_EQ(c.maxi, 2.1);
}

// Two inputs superposed share the one axis drawn: each bar's top is at its
// amplitude on that axis, the smaller input's included.
TEST_F(Spectre, SuperposedCurvesAreDrawnToTheScaleOfTheirAxis) {
  for (const bool decibels : {false, true}) {
    SCOPED_TRACE(decibels);
    g.FFTok = true;
    g.Trace = trHisto;
    g.NbreAff = 4;
    g.NbreInter = 4;
    g.echelleDecibel = decibels;
    g.courbesSeparees = false;
    for (int k = 0; k <= 4; ++k) g.voieT.vecteurAff[std::size_t(k)] = 100.0 * k;
    g.voieT.maxi = 400;
    for (int i : {0, 1}) {
      TCourbeFourier& c = g.voieBrixo[std::size_t(i)];
      c.active = true;
      c.maxiVoie = 10;
      for (int k = 0; k <= 4; ++k) c.vecteurAff[std::size_t(k)] = 0;
    }
    g.voieBrixo[0].vecteurAff[1] = 2;  // V1's fundamental
    g.voieBrixo[1].vecteurAff[1] = 3;  // V2's, the axis drawn
    g.Peint(false);
    const TCourbeFourier& v1 = g.voieBrixo[0];
    const TCourbeFourier& v2 = g.voieBrixo[1];
    EXPECT_DOUBLE_EQ(v2.maxi, 3.15);
    EXPECT_DOUBLE_EQ(v1.maxi, v2.maxi);
    const double y2V = decibels ? 20 * std::log10(2.0) : 2.0;
    EXPECT_EQ(v1.XWindow(y2V), v2.XWindow(y2V));
  }
}

TEST_F(Spectre, StretchingTheFrequencyAxisAndReadouts) {
  const auto v = carre(1000, 100, 1e-4);
  ASSERT_TRUE(calcule({entree(6, v, 2)}, 1000, 1e-4).FFTok);
  g.Peint(false);
  const int L = g.LimiteCourbe.Left;
  // Within 16 pixels of the left edge: nothing changes.
  const double a = g.voieT.a;
  EXPECT_FALSE(g.changeEchelleX(L + 15, L + 200));
  EXPECT_EQ(g.voieT.a, a);
  EXPECT_EQ(g.NbreAff, 512);
  // The frequency under x = L + 200 moves to L + 400: twice the scale.
  const double f = g.voieT.XMonde(L + 200);
  ASSERT_TRUE(g.changeEchelleX(L + 400, L + 200));
  EXPECT_NEAR(g.voieT.XWindow(f), L + 400, 1);
  EXPECT_EQ(g.NbreAff, 256);  // twice the scale: half of the 512 lines shown
  // Shrinking as far as it goes stops at the lines computed.
  for (int i = 0; i < 10; ++i) g.changeEchelleX(L + 20, L + 400);
  EXPECT_EQ(g.NbreAff, g.NbreInter);

  // The mouse near the 100 Hz line reads it.
  g.NbreAff = 64;
  canevas.operations.clear();
  g.Draw();
  const int x100 = g.voieT.XWindow(g.voieT.vecteurAff[10]);
  const auto proche = g.PointProche(x100 + 1, g.voieBrixo[0].XWindow(g.voieBrixo[0].vecteurAff[10]) + 2);
  ASSERT_TRUE(proche);
  EXPECT_EQ(proche->raie, 10);
  EXPECT_NE(g.texteFrequence(*proche).find("Hz"), std::string::npos);
  EXPECT_NE(g.texteAmplitude(*proche).find("V"), std::string::npos);
  EXPECT_FALSE(g.PointProche(x100, g.LimiteCourbe.Top - 200));
  EXPECT_TRUE(g.isAxeX(L + 50, g.LimiteCourbe.Bottom + 2));
  EXPECT_FALSE(g.isAxeX(L + 50, g.LimiteCourbe.Bottom - 2));
}

TEST(NbreRaies, BoundsAndSteps) {
  EXPECT_EQ(borneNbreRaies(5000, false), 1024);
  EXPECT_EQ(borneNbreRaies(3, false), 32);
  EXPECT_EQ(borneNbreRaies(500, true), 128);
  EXPECT_EQ(pasNbreRaies(64, true, true), 90);
  EXPECT_EQ(pasNbreRaies(64, false, true), 45);
  EXPECT_EQ(pasNbreRaies(1000, true, false), 1024);
  EXPECT_EQ(pasNbreRaies(8, false, true), 8);
}

TEST_F(Spectre, AutomaticScaleKeepsTheLinesThatMatter) {
  // A 100 Hz sine: its line (82) and neighbours above Fmaxi/100 = 0.1 V,
  // raised to 128 lines; a square's odd harmonics stay above 0.1 V up to
  // the 11th (line 901): 1024.
  std::vector<double> sinus(8192);
  for (int i = 0; i < 8192; ++i) sinus[std::size_t(i)] = std::sin(2 * std::numbers::pi * 100 * i * 1e-4);
  ASSERT_TRUE(calcule({entree(6, sinus, 2)}, 8192, 1e-4).FFTok);
  EXPECT_EQ(g.echelleAutomatique(false), 128);
  const auto v = carre(8192, 100, 1e-4);
  ASSERT_TRUE(calcule({entree(6, v, 2)}, 8192, 1e-4).FFTok);
  EXPECT_EQ(g.echelleAutomatique(false), 1024);
  reglages.modeHarmoniques = true;
  ASSERT_TRUE(calcule({entree(6, v, 2)}, 8192, 1e-4).FFTok);
  EXPECT_LE(g.echelleAutomatique(true), 64);
  EXPECT_GE(g.echelleAutomatique(true), 8);
}

}  // namespace
