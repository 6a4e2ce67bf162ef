// The ramp sweep of the analog output in simulated time: input 10 wired to
// SA0 reads each step's level, a characteristic curve input against output.
#include <gtest/gtest.h>

#include <algorithm>

#include "banc_acquisition.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/exchange/echange.h"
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

// One ramp from 0 to `fin`, a step every `deltatSA` ms, started.
void lanceRampe(BancAcquisition& b, int fin, int deltatSA) {
  TsortieAnalogique& s = *b.graphe.sortieAnalogique;
  s.DebutSortie[0] = 0;
  s.FinSortie[0] = static_cast<std::int16_t>(fin);
  s.DeltatSA = deltatSA;
  b.graphe.ModeAcq = AcqSortieAna;
  b.controle->AfficheReglage();
  b.controle->EnregistreBtnClick();
}

// The time of each step is the time it was read: the steps are DeltatSA
// apart, and the table saved says so (not the time sweep's interval).
TEST(RampeSortieAna, TheTimeColumnHoldsTheStepsTimes) {
  BancAcquisition b;
  TechangeDonnees echange(b.graphe, b.horloge);
  TgrapheVYK& g = b.graphe;
  lanceRampe(b, 10, 1000);
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 30000));
  ASSERT_EQ(g.NbreAff, 11);
  const TVecteur& t = g.baseDeTemps->vecteurAff;
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(t[std::size_t(i)], i * 1.0, 0.06) << i;
  // The first column of the table: 0, 1, 2 ... seconds.
  const std::string table = echange.EnvoieDonnees(false);
  const std::size_t l = table.find("\n1\t");
  EXPECT_NE(l, std::string::npos) << table.substr(0, 300);
  // Set up again, the recording shown keeps step times.
  b.controle->AfficheReglage();
  EXPECT_NEAR(g.baseDeTemps->vecteurAff[5], 5.0, 0.06);
}

// While the ramp runs, the output's box shows the level of the last point
// read, and the status says the values are awaited.
TEST(RampeSortieAna, TheOutputsBoxAndTheStatusFollowTheRamp) {
  BancAcquisition b;
  TgrapheVYK& g = b.graphe;
  TsortieAnalogique& s = *g.sortieAnalogique;
  lanceRampe(b, 100, 100);
  EXPECT_EQ(b.vue.statut[0], texteAcq::attenteValeurs);
  ASSERT_TRUE(b.jusqua([&] { return g.NbreAff >= 10; }, 10000));
  EXPECT_GT(s.valeurAff, 0);
  EXPECT_DOUBLE_EQ(s.valeurAff, s.vecteurAff[std::size_t(g.NbreAff - 1)]);
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 30000));
  EXPECT_DOUBLE_EQ(s.valeurAff, s.vecteurAff[100]);
}

// The interface unplugged during a ramp: the ramp ends at once, says it was
// cut short, and once the interface is back its output is at the start of
// the first ramp, not at the level it was cut at.
TEST(RampeSortieAna, AnUnplugEndsTheRampAndTheOutputGoesBackToRest) {
  BancAcquisition b;
  TgrapheVYK& g = b.graphe;
  lanceRampe(b, 100, 100);
  ASSERT_TRUE(b.jusqua([&] { return g.NbreAff >= 31; }, 10000));
  b.emulateur.debrancher();
  b.port.retire(1);
  ASSERT_FALSE(b.liaison.BrixoPresent);
  EXPECT_EQ(b.etat(), eaTerminee);
  const std::int32_t n = g.NbreAff;
  EXPECT_EQ(b.vue.statut[1], texteAcq::interrompue);
  EXPECT_NE(std::find(b.vue.statuts0.begin(), b.vue.statuts0.end(), texteAcq::incomplete(n, 101)),
            b.vue.statuts0.end());
  b.horloge.attends(2000);
  b.emulateur.rebrancher();
  b.emulateur.etat().sortiesAnalogiques[0] = 31;  // kept through the power cut, as found
  b.port.branche(1, b.emulateur);
  ASSERT_TRUE(b.liaison.detecteInterface());
  b.controle->interfaceRetrouvee();
  EXPECT_EQ(b.emulateur.etat().sortiesAnalogiques[0], 0);
  EXPECT_EQ(g.NbreAff, n);
}

}  // namespace
