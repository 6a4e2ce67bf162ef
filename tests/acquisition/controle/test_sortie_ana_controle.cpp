// The ramp sweep of the analog output in simulated time: input 10 wired to
// SA0 reads each step's level, a characteristic curve input against output.
#include <gtest/gtest.h>

#include "banc_acquisition.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {

TEST(RampeSortieAna, EachStepIsReadAtTheOutputsLevel) {
  BancAcquisition b;
  b.emulateur.etat().bouclages[10] = 0;
  TgrapheVYK& g = b.graphe;
  TsortieAnalogique& s = *g.sortieAnalogique;
  s.NbreRampes = 2;
  s.DebutSortie = {0, 20, 0, 0, 0, 0};
  s.FinSortie = {20, 10, 0, 0, 0, 0};
  s.DeltatSA = 100;
  g.ModeAcq = AcqSortieAna;
  b.controle->AfficheReglage();
  EXPECT_EQ(s.NbreInterSA, 31);
  EXPECT_EQ(b.compte("WDAC 0 0"), 1);
  b.commandes.clear();
  b.controle->EnregistreBtnClick();
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 10000));
  EXPECT_EQ(g.NbreAff, 31);
  // One level per step, 100 ms apart; the input reads it.
  EXPECT_EQ(b.commencePar("WDAC 0 "), 31);
  for (int i = 0; i < 31; ++i)
    EXPECT_NEAR(g.voie(6)->vecteurAff[std::size_t(i)], s.vecteurAff[std::size_t(i)], 0.05) << i;
  EXPECT_NEAR(s.vecteurAff[20], 20 * 5.0 / 255, 1e-12);
  EXPECT_EQ(g.voieAbscisse, 2);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  EXPECT_TRUE(b.vue.boutons.razVisible);
}

TEST(RampeSortieAna, StopEndsTheSweepWithThePointsTaken) {
  BancAcquisition b;
  TgrapheVYK& g = b.graphe;
  g.sortieAnalogique->DeltatSA = 100;
  g.ModeAcq = AcqSortieAna;
  b.controle->AfficheReglage();
  b.controle->EnregistreBtnClick();
  b.horloge.attends(1050);
  b.controle->StopBtnClick(true);
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_GE(g.NbreAff, 9);
  EXPECT_LE(g.NbreAff, 11);
}

}  // namespace
