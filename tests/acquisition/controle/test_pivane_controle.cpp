// The optical fork's recording in simulated time against the simulated
// interface: a striped rule falling under gravity, a pendulum whose swing
// dies down, the stop window's countdown and the stops.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "banc_acquisition.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/counters/pivane/pivane.h"

namespace {

class Fourche : public ::testing::Test {
 protected:
  BancAcquisition b;
  TgrapheVYK& g() { return b.graphe; }
  Tpivane& p() { return *b.graphe.pivane; }
  TcontroleAcquisition& c() { return *b.controle; }
  void prepare(sim::ModeleFourche::Genre genre, bool chute) {
    auto& f = b.emulateur.etat().fourche;
    f.genre = genre;
    g().ModeAcq = AcqPivane;
    p().setChute(chute);
    if (!chute) {
      p().setModeAngulaire(true);
      p().TraitPivaneE = 1;
      f.demiPeriode = 1;
    }
    c().AfficheReglage();
  }
};

// Least squares of z = a t^2 + b t + c.
std::array<double, 3> ajustement(const double* t, const double* z, int n) {
  double s[5] = {0}, r[3] = {0};
  for (int i = 0; i < n; ++i) {
    double p = 1;
    for (int k = 0; k < 5; ++k, p *= t[i]) s[k] += p;
    r[0] += z[i];
    r[1] += z[i] * t[i];
    r[2] += z[i] * t[i] * t[i];
  }
  // Normal equations [s4 s3 s2; s3 s2 s1; s2 s1 s0] (a b c) = (r2 r1 r0).
  double m[3][4] = {{s[4], s[3], s[2], r[2]}, {s[3], s[2], s[1], r[1]}, {s[2], s[1], s[0], r[0]}};
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      const double f = m[j][i] / m[i][i];
      for (int k = i; k < 4; ++k) m[j][k] -= f * m[i][k];
    }
  std::array<double, 3> x{};
  for (int i = 2; i >= 0; --i) {
    double v = m[i][3];
    for (int k = i + 1; k < 3; ++k) v -= m[i][k] * x[std::size_t(k)];
    x[std::size_t(i)] = v / m[i][i];
  }
  return x;
}

TEST_F(Fourche, AFallingRuleGivesGravityWithinOnePercent) {
  prepare(sim::ModeleFourche::Genre::chute, true);
  ASSERT_EQ(b.etat(), eaAttenteSynchro);
  c().EnregistreBtnClick();
  EXPECT_EQ(b.etat(), eaAttenteResul);
  EXPECT_TRUE(b.vue.arretPivaneVisible);
  EXPECT_EQ(b.commandes, (std::vector<std::string>{"WCONFEF 0 M", "WDEF 0", "WCIRESUL"}));
  // The rule falls through; 2.5 s without an event end the recording.
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 10000));
  EXPECT_FALSE(b.vue.arretPivaneVisible);
  EXPECT_EQ(b.commandes.back(), "WSDEF");
  const int n = g().NbreAff;
  // 0.3 m of rule in stripes of 3.6 mm: 83 edges; the last and the first
  // (crossed while still accelerating from rest) dropped.
  EXPECT_EQ(n, 81);
  const double* t = g().baseDeTemps->vecteurAff.data();
  const double* z = p().vecteurAff.data();
  EXPECT_DOUBLE_EQ(t[0], 0);
  EXPECT_DOUBLE_EQ(z[1], 2 * 0.0018);
  const auto [a, v0, z0] = ajustement(t, z, n);
  EXPECT_NEAR(2 * a, 9.81, 0.0981);
  EXPECT_GT(v0, 0);
  EXPECT_NEAR(z0, 0, 1e-3);
}

TEST_F(Fourche, APendulumStopsWhenItsSwingDiesDown) {
  prepare(sim::ModeleFourche::Genre::pendule, false);
  EXPECT_EQ(b.compte("WRPOSITION"), 1);
  c().EnregistreBtnClick();
  EXPECT_EQ(b.commandes.back(), "WCIRESUL");
  EXPECT_EQ(b.compte("WCODINC 0 5"), 1);
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 60000));
  EXPECT_EQ(b.commandes.back(), "WSCODINC");
  const int n = g().NbreAff;
  ASSERT_GT(n, 100);
  // Degrees around the middle of the swing, the first swing about ±20°.
  double haut = -1e9, bas = 1e9;
  for (int i = 0; i < n; ++i) {
    haut = std::max(haut, p().vecteurAff[std::size_t(i)]);
    bas = std::min(bas, p().vecteurAff[std::size_t(i)]);
  }
  EXPECT_NEAR(haut, 20, 2);
  EXPECT_NEAR(bas, -20, 2);
  // It stopped once the last 2 s swung fewer than 8 counts, long before
  // the swing was gone.
  const double fin = g().baseDeTemps->vecteurAff[std::size_t(n - 1)];
  EXPECT_GT(fin, 6);
  EXPECT_LT(fin, 20);
}

TEST_F(Fourche, CountdownOfTheStopWindow) {
  prepare(sim::ModeleFourche::Genre::aucun, true);
  p().ArretAuto = true;
  g().dureeArretPivane = 10;
  const double debut = b.maintenant();
  c().EnregistreBtnClick();
  ASSERT_TRUE(b.jusqua([&] { return b.etat() != eaAttenteResul; }, 20000));
  const double duree = b.maintenant() - debut;
  // n = 11 first, the plural down to 2, then "1 seconde " with a space;
  // the recording ends 11 s after the window appeared.
  ASSERT_FALSE(b.vue.comptesArretPivane.empty());
  EXPECT_EQ(b.vue.comptesArretPivane.front(), "Arr\u00eat dans 11 secondes");
  EXPECT_EQ(b.vue.comptesArretPivane.back(), "Arr\u00eat dans 1 seconde ");
  EXPECT_EQ(b.vue.comptesArretPivane.size(), 11u);
  EXPECT_NEAR(duree, 11000, 300);
  EXPECT_FALSE(b.vue.arretPivaneVisible);
}

// The interface unplugged while the fork records: the recording ends at
// once with the events received, and its stop window goes away.
TEST_F(Fourche, AnUnplugEndsTheRecordingAndClosesTheStopWindow) {
  prepare(sim::ModeleFourche::Genre::pendule, false);
  c().EnregistreBtnClick();
  ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant > 50; }, 10000));
  ASSERT_TRUE(b.vue.arretPivaneVisible);
  b.emulateur.debrancher();
  b.port.retire(1);
  ASSERT_FALSE(b.liaison.BrixoPresent);
  EXPECT_FALSE(b.vue.arretPivaneVisible);
  EXPECT_NE(b.etat(), eaAttenteResul);
  EXPECT_NE(b.etat(), eaMajResul);
  EXPECT_GT(g().NbreAff, 40);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
}

TEST_F(Fourche, StopAndTheWindowsButtonEndItOnce) {
  prepare(sim::ModeleFourche::Genre::pendule, false);
  c().EnregistreBtnClick();
  b.horloge.attends(1000);
  c().messageFenetre(messageArretPivane);
  EXPECT_EQ(b.etat(), eaMajResul);
  c().StopBtnClick(true);
  c().messageFenetre(messageArretPivane);
  EXPECT_EQ(b.compte("WSCODINC"), 1);
  ASSERT_TRUE(b.jusqua([&] { return b.etat() != eaMajResul; }, 2000));
  EXPECT_FALSE(b.vue.arretPivaneVisible);
}

}  // namespace

namespace {

// A fine disc on a wide swing fills the 60000 points in a few seconds: the
// events beyond are not counted, and 2.5 s later the recording ends whole.
TEST_F(Fourche, ARecordingAtThePointLimitEndsCleanly) {
  prepare(sim::ModeleFourche::Genre::pendule, false);
  b.emulateur.etat().fourche.demiPeriode = 0.005;
  p().TraitPivaneE = 0.005;
  c().EnregistreBtnClick();
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 120000));
  EXPECT_GT(g().NbreAff, 50000);
  EXPECT_LE(g().NbreAff, 60000);
  EXPECT_EQ(b.commandes.back(), "WSCODINC");
}

}  // namespace
