// The point-by-point mode in simulated time against the simulated
// interface: the automatic rule, the full recording, and the edge capture
// that keeps one point in N and swings the analog output.
#include <gtest/gtest.h>

#include "banc_acquisition.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/modes/mode_point.h"
#include "core/channels/model/voie.h"

namespace {

class PointControle : public ::testing::Test {
 protected:
  PointControle() {
    b.emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 1.0, 1};
    b.graphe.ModeAcq = AcqPoint;
    b.graphe.voieAbscisse = 6;
  }
  TmodePoint& mode() { return dynamic_cast<TmodePoint&>(b.controle->modes().de(AcqPoint)); }
  void arme() {
    b.controle->AfficheReglage();
    ASSERT_TRUE(b.timerActif());
  }
  BancAcquisition b;
};

TEST_F(PointControle, AutomatiqueSeulementQuandLesValeursBougent) {
  mode().reglage.automatique = true;
  mode().reglage.pourCent = 1;
  ASSERT_NO_FATAL_FAILURE(arme());
  EXPECT_EQ(b.vue.statut[0], texteAcq::pointAutomatique);
  // The first tick records a point; steady inputs then add none.
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 1; }, 2000));
  const double apres = b.maintenant() + 3000;
  ASSERT_FALSE(b.jusqua([&] { return b.graphe.NbreAff > 1; }, apres - b.maintenant()));
  // EAD0 moves by 0.3 V: more than 1 % of the inputs' ranges.
  b.emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 1.3, 1};
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 2; }, 2000));
  EXPECT_NEAR(b.graphe.voie(6)->vecteurAff[1] - b.graphe.voie(6)->vecteurAff[0], 0.3, 0.02);
}

TEST_F(PointControle, UnEnregistrementPleinSeTermineEntier) {
  ASSERT_NO_FATAL_FAILURE(arme());
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.voie(6)->ValeurCourante > 0.9; }, 2000));
  b.graphe.NbreAff = 59999;
  b.controle->EnregistreBtnClick();
  EXPECT_EQ(b.graphe.NbreAff, 60000);
  EXPECT_NEAR(b.graphe.voie(6)->vecteurAff[59999], 1.0, 0.02);
  b.controle->EnregistreBtnClick();
  EXPECT_EQ(b.graphe.NbreAff, 60000);
  EXPECT_EQ(b.vue.statut[0], texteAcq::terminee);
}

TEST_F(PointControle, SurFrontUnPointSurTrois) {
  b.emulateur.etat().entreesFront[1] = sim::ModeleSignal{sim::Forme::carre, 2.5, 2.5, 10};
  mode().reglage.front = true;
  mode().reglage.entreeFront = 1;
  mode().reglage.unSur = 3;
  ASSERT_NO_FATAL_FAILURE(arme());
  EXPECT_EQ(b.vue.statut[0], texteAcq::pointFront);
  b.controle->EnregistreBtnClick();
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff >= 4; }, 10000));
  b.controle->StopBtnClick(true);
  const int points = b.graphe.NbreAff;
  const long arret = b.indexDe("WPE");
  ASSERT_GE(arret, 0);
  int captures = 0, hauts = 0, bas = 0;
  std::string dernier;
  for (long i = 0; i < arret; ++i) {
    const std::string& l = b.commandes[std::size_t(i)];
    captures += l == "WGOFR 1";
    if (l == "WDAC 0 0" || l == "WDAC 0 255") {
      EXPECT_NE(l, dernier) << i;  // the output swings at each point kept
      dernier = l;
      (l == "WDAC 0 0" ? bas : hauts) += 1;
    }
  }
  EXPECT_EQ(bas + hauts, points);
  EXPECT_GE(captures, 3 * points);
  EXPECT_LE(captures, 3 * points + 3);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  // Nothing more comes after "Stop".
  b.jusqua([] { return false; }, 1000);
  EXPECT_EQ(b.graphe.NbreAff, points);
}

}  // namespace
