// The optical fork: its commands, units, the conversion of counts, the
// clean-ups at the end of a recording and the automatic stops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/counters/pivane/pivane.h"
#include "core/numbers/nombres.h"

namespace {

// Events with these times (and counts), as the stream leaves them.
struct Evenements {
  std::vector<double> t;
  std::vector<std::int16_t> c;
  std::vector<double> v;
  TevenementsPivane e;
  Evenements(std::vector<double> temps, std::vector<std::int16_t> comptes = {}) : t(std::move(temps)) {
    if (comptes.empty()) comptes.assign(t.size(), 0);
    c = std::move(comptes);
    v.assign(t.size(), 0.0);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = c[i];
    e = TevenementsPivane{t.data(), c.data(), v.data(), std::int32_t(t.size()), std::int32_t(t.size())};
  }
  std::vector<double> temps() const { return {t.begin(), t.begin() + e.NbreCourant}; }
};

void egaux(const std::vector<double>& a, const std::vector<double>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-12) << i;
}

TEST(Pivane, CommandsAndUnits) {
  Tpivane p;
  EXPECT_EQ(p.nomUnite(), "m");
  EXPECT_EQ(p.codePivane(), "WCODINC 0 5");
  EXPECT_EQ(p.stopPivane(), "WSCODINC");
  p.setChute(true);
  p.EFi = 1;
  EXPECT_EQ(p.codePivane(), "WDEF 1");
  EXPECT_EQ(p.stopPivane(), "WSDEF");
  // The encoder: stopped only once started.
  p.isCodeurInc = true;
  EXPECT_EQ(p.stopPivane(), "");
  EXPECT_EQ(p.codeCodeurInc(), "WPOSITION 1 5");
  EXPECT_EQ(p.stopPivane(), "WPOSITION");
  EXPECT_FALSE(p.codeurActif);

  p.setChute(false);
  p.setModeAngulaire(true);
  EXPECT_EQ(p.nomUnite(), "\u00b0");
  p.setModeRadian(true);
  EXPECT_EQ(p.nomUnite(), "rad");
  p.TraitPivaneE = 0.01;
  p.setModeAngulaire(false);
  EXPECT_EQ(p.nomUnite(), "m");
  EXPECT_DOUBLE_EQ(p.TraitPivaneE, 0.0018);
  // A fall is always a rule.
  p.setModeAngulaire(true);
  p.setChute(true);
  EXPECT_FALSE(p.modeAngulaire());
  EXPECT_EQ(p.nomUnite(), "m");
  // Flags read from a file without a unit that fits them.
  Tpivane q;
  q.FmodeAngulaire = true;
  q.TraitPivaneE = 2;
  q.accordeUnite();
  EXPECT_EQ(q.nomUnite(), "\u00b0");
  EXPECT_DOUBLE_EQ(q.TraitPivaneE, 2);
  q.FmodeRadian = true;
  q.setNomUnite("rad");
  q.accordeUnite();
  EXPECT_EQ(q.nomUnite(), "rad");
  q.FmodeAngulaire = false;
  q.accordeUnite();
  EXPECT_EQ(q.nomUnite(), "m");
}

// The encoder's 16-bit position read as a count from the origin: forwards
// and backwards, across the wrap both ways, and from the origin again after
// a reset; the position is the count times the increment, signed by the
// direction.
TEST(Pivane, EncoderCountFollowsTheWrapWithoutAJump) {
  struct Cas {
    const char* nom;
    std::vector<std::uint16_t> lectures;
    std::vector<std::int64_t> comptes;
  };
  const Cas cas[] = {
      {"repos", {30000, 30000}, {0, 0}},
      {"avant puis arriere", {30010, 30500, 29990}, {10, 500, -10}},
      {"passe 65535 en montant", {50000, 65000, 2000, 20000}, {20000, 35000, 37536, 55536}},
      {"passe 0 en descendant", {10000, 100, 60000, 40000}, {-20000, -29900, -35536, -55536}},
  };
  for (const Cas& c : cas) {
    Tpivane p;
    p.isCodeurInc = true;
    p.increment = -0.5;
    p.compteCodeur.raz();
    for (std::size_t i = 0; i < c.lectures.size(); ++i) {
      EXPECT_DOUBLE_EQ(p.positionCodeur(c.lectures[i]), -0.5 * double(c.comptes[i])) << c.nom << " " << i;
      EXPECT_EQ(p.compteCodeur.compte(), c.comptes[i]) << c.nom << " " << i;
    }
    // "WRPOSITION": the origin again, whatever came before.
    p.compteCodeur.raz();
    EXPECT_DOUBLE_EQ(p.positionCodeur(30004), -2.0) << c.nom;
  }
  // A count converted as any other channel code, in encoder mode only.
  Tpivane p;
  p.increment = 0.01;
  p.isCodeurInc = true;
  EXPECT_DOUBLE_EQ(p.ValeurReal(-250), -2.5);
  p.isCodeurInc = false;
  EXPECT_DOUBLE_EQ(p.ValeurReal(10), 10 * p.TraitPivaneE);
}

TEST(Pivane, FallPositionsAndRange) {
  Tpivane p;
  p.setChute(true);
  p.TraitPivaneE = 0.005;
  TVecteur t;
  p.recopieM(20, t);
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(p.vecteurAff[std::size_t(i)], 0.01 * i, 1e-12);
  EXPECT_DOUBLE_EQ(p.Fmini, 0);
  EXPECT_NEAR(p.Fmaxi, 0.22, 1e-12);
  p.Negatif = true;
  p.recopieM(20, t);
  EXPECT_NEAR(p.vecteurAff[3], -0.03, 1e-12);
  EXPECT_NEAR(p.Fmini, -0.22, 1e-12);
  EXPECT_DOUBLE_EQ(p.Fmaxi, 0);
}

TEST(Pivane, OscillationZeroAtTheMiddleOfTheSwing) {
  Tpivane p;
  p.setModeAngulaire(true);
  p.TraitPivaneE = 1;
  TVecteur t;
  const int n = 40;
  for (int i = 0; i < n; ++i) {
    t[std::size_t(i)] = 0.05 * i;
    p.vecteurCourant[std::size_t(i)] = std::int16_t(100 + std::lround(10 * std::sin(i * 0.4)));
  }
  p.vecteurCourant[0] = 90;
  p.vecteurCourant[1] = 110;
  p.recopieM(n, t);
  EXPECT_DOUBLE_EQ(p.vecteurAff[0], -10);
  EXPECT_DOUBLE_EQ(p.vecteurAff[1], 10);
  EXPECT_DOUBLE_EQ(p.Fmaxi, 11);
  EXPECT_DOUBLE_EQ(p.Fmini, -11);
  // An event out of time order is not drawn.
  t[5] = 10;
  p.recopieM(n, t);
  EXPECT_EQ(p.vecteurAff[5], valeurAbsente);
}

TEST(Pivane, FallCleanUpDropsTheAcceleratingFirstStripeAndBounces) {
  // The first stripe crossed while still accelerating.
  Evenements a({0, 0.1, 0.18, 0.25, 0.31, 0.36});
  nettoieChute(a.e, true);
  egaux(a.temps(), {0, 0.08, 0.15, 0.21});
  EXPECT_EQ(a.e.NbreInter, 4);
  // Two edges 50 µs apart: a bounce; times restart at the second.
  Evenements b({0, 0.00005, 0.1, 0.19, 0.27, 0.34});
  nettoieChute(b.e, true);
  egaux(b.temps(), {0, 0.09995, 0.18995, 0.26995});
  // Fewer than 3 events: one point.
  Evenements c({0, 0.1});
  nettoieChute(c.e, true);
  EXPECT_EQ(c.e.NbreCourant, 1);
  EXPECT_EQ(c.e.NbreInter, 1);
}

TEST(Pivane, ZeroCrossingTrimOnlyWithinTheFirstThird) {
  // Rising crossing between events 2 and 3 (of 12): trimmed from event 3.
  Evenements a({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {-3, -4, -1, 2, 4, 3, 1, -2, -4, -3, 0, 2});
  setOrigine(a.e, true);
  EXPECT_EQ(a.e.NbreCourant, 9);
  EXPECT_DOUBLE_EQ(a.t[0], 0);
  EXPECT_EQ(a.c[0], 2);
  // A crossing exactly at zero starts at the zero.
  Evenements z({0, 1, 2, 3, 4, 5, 6, 7, 8}, {-2, 0, 3, 4, 2, -1, -3, 0, 2});
  setOrigine(z.e, true);
  EXPECT_EQ(z.e.NbreCourant, 8);
  EXPECT_EQ(z.c[0], 0);
  // The first rising crossing beyond the first third: not trimmed.
  Evenements b({0, 1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, -1, -2, -3, -1, 2, 3});
  setOrigine(b.e, true);
  EXPECT_EQ(b.e.NbreCourant, 9);
  // The falling one is within it.
  setOrigine(b.e, false);
  EXPECT_EQ(b.e.NbreCourant, 6);
}

TEST(Pivane, OneWayOscillationLosesItsEnds) {
  // A rule pushed through once: 0, 0, 0 then rising, then stopped.
  std::vector<double> t;
  std::vector<std::int16_t> c;
  for (int i = 0; i < 30; ++i) {
    t.push_back(0.01 * i);
    c.push_back(std::int16_t(i < 3 ? 0 : i < 24 ? i - 2 : 21));
  }
  Evenements e(t, c);
  EXPECT_FALSE(nettoieOscillation(e.e, true, true, true));
  // 6 dropped at the end (24 left), then the leading zeros but one: 0, 1 .. 21.
  EXPECT_EQ(e.e.NbreCourant, 22);
  EXPECT_EQ(e.e.NbreInter, 22);
  EXPECT_EQ(e.c[0], 0);
  EXPECT_EQ(e.c[1], 1);
  EXPECT_EQ(e.c[21], 21);
  EXPECT_DOUBLE_EQ(e.t[0], 0);
  EXPECT_NEAR(e.t[1], 0.01, 1e-12);
  // Swinging both ways: not one-way; with synchro, trimmed to a crossing.
  std::vector<std::int16_t> balance;
  for (int i = 0; i < 30; ++i) balance.push_back(std::int16_t(std::lround(5 * std::sin(0.7 * i + 2))));
  Evenements o(t, balance);
  EXPECT_TRUE(nettoieOscillation(o.e, true, true, true));
  EXPECT_LT(o.e.NbreCourant, 30);
  EXPECT_GE(o.c[0], 0);
}

TEST(Pivane, OscillationStopsWhenTheSwingDiesDown) {
  std::vector<double> t;
  std::vector<std::int16_t> c;
  for (int i = 0; i < 400; ++i) {
    t.push_back(0.025 * i);
    c.push_back(std::int16_t(std::lround(30 * std::exp(-0.5 * t.back()) * std::sin(6 * t.back()))));
  }
  // 7 s in: the last 2 s swing ±1 count, below 8.
  EXPECT_TRUE(petiteOscillation(t.data(), c.data(), 280, 2, 8));
  // 4 s in: still ±4 counts and more.
  EXPECT_FALSE(petiteOscillation(t.data(), c.data(), 80, 1, 4));
  // Not before 3 windows have passed.
  EXPECT_FALSE(petiteOscillation(t.data(), c.data(), 200, 2, 100));
}

TEST(Pivane, StopWindowCountdown) {
  EXPECT_EQ(texteArretPivane(11), "Arr\u00eat dans 11 secondes");
  EXPECT_EQ(texteArretPivane(2), "Arr\u00eat dans 2 secondes");
  EXPECT_EQ(texteArretPivane(1), "Arr\u00eat dans 1 seconde ");
}

}  // namespace
