// The incremental encoder read point by point in simulated time against
// the simulated interface: a turn of a known count, the other way and past
// the wrap of the interface's 16-bit position, recorded as two points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "banc_acquisition.h"
#include "core/acquisition/modes/mode_point.h"
#include "core/counters/pivane/pivane.h"
#include "core/numbers/nombres.h"

namespace {

class CodeurControle : public ::testing::Test {
 protected:
  CodeurControle() {
    b.graphe.ModeAcq = AcqPoint;
    b.graphe.voieAbscisse = 6;
    p.isCodeurInc = true;
    p.active = true;
    p.increment = 0.001;
    b.vue.codeur = true;
  }
  BancAcquisition b;
  Tpivane& p = *b.graphe.pivane;
};

TEST_F(CodeurControle, UnTourConnuEnregistrePointParPointSansSaut) {
  // 40000 counts down, over 2 s, 1 s after the count starts: from 30000 the
  // interface's position passes 0 and comes back from 65535.
  auto& m = b.emulateur.etat().codeur;
  m.pas = -40000;
  m.dureeS = 2;
  m.apresS = 1;
  b.controle->AfficheReglage();
  EXPECT_EQ(b.compte("WPOSITION 0 5"), 1);
  EXPECT_EQ(b.compte("WRPOSITION"), 1);
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WLPOSITION") > 0; }, 1000));
  EXPECT_DOUBLE_EQ(p.ValeurCourante, 0);
  b.controle->EnregistreBtnClick();
  ASSERT_EQ(b.graphe.NbreAff, 1);
  // Every reading on the way: the position only goes down, by small steps.
  std::vector<double> lues;
  ASSERT_TRUE(b.jusqua(
      [&] {
        if (lues.empty() || lues.back() != p.ValeurCourante) lues.push_back(p.ValeurCourante);
        return std::fabs(p.ValeurCourante + 40) < 1e-9;
      },
      6000));
  ASSERT_GT(lues.size(), 5u);
  for (std::size_t i = 1; i < lues.size(); ++i) {
    EXPECT_LT(lues[i], lues[i - 1]) << i;
    EXPECT_GT(lues[i], lues[i - 1] - 10) << "a jump at " << i;
  }
  b.controle->EnregistreBtnClick();
  ASSERT_EQ(b.graphe.NbreAff, 2);
  EXPECT_DOUBLE_EQ(p.vecteurAff[0], 0);
  EXPECT_NEAR(p.vecteurAff[1], -40, 1e-9);
}

TEST_F(CodeurControle, SeulementOffertEtActifDansLesModesClavierEtPoint) {
  struct Cas {
    TModeAcq mode;
    bool propose, actif, lu;
  };
  for (const Cas c : {Cas{AcqPoint, true, true, true}, Cas{AcqClavier, true, true, true},
                      Cas{AcqPoint, false, true, false}, Cas{AcqPoint, true, false, false},
                      Cas{AcqTemps, true, true, false}}) {
    BancAcquisition banc;
    banc.graphe.ModeAcq = c.mode;
    banc.graphe.voieAbscisse = 6;
    banc.graphe.pivane->isCodeurInc = true;
    banc.graphe.pivane->active = c.actif;
    banc.vue.codeur = c.propose;
    banc.controle->AfficheReglage();
    banc.jusqua([] { return false; }, 1500);
    EXPECT_EQ(banc.compte("WLPOSITION") > 0, c.lu) << c.mode << c.propose << c.actif;
    EXPECT_EQ(banc.compte("WPOSITION 0 5"), c.lu ? 1 : 0) << c.mode << c.propose << c.actif;
    EXPECT_EQ(banc.vue.panneaux.codeur, c.propose && (c.mode == AcqPoint || c.mode == AcqClavier)) << c.mode;
  }
}

TEST_F(CodeurControle, SansReponseLaPositionManqueSansSaut) {
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WLPOSITION") > 0; }, 1000));
  b.emulateur.etat().codeur.pas = 100;
  b.emulateur.etat().codeur.debutMs = b.maintenant();
  b.emulateur.etat().codeur.dureeS = 0.001;
  b.emulateur.pannes().silencieux = true;
  ASSERT_TRUE(b.jusqua([&] { return p.ValeurCourante == valeurAbsente; }, 3000));
  b.emulateur.pannes().silencieux = false;
  ASSERT_TRUE(b.jusqua([&] { return std::fabs(p.ValeurCourante - 0.1) < 1e-12; }, 3000));
}

}  // namespace
