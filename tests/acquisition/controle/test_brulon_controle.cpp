// The ultrasound module in the live poll, in simulated time against the
// simulated interface and its two microphones: the sensor recognised puts
// the keyboard mode in place and the delay is read back; a clap too weak
// shows the box's error and keeps the value; the modes that must not
// measure it send nothing for it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "banc_acquisition.h"
#include "core/acquisition/reconnaissance/reconnaissance.h"
#include "core/channels/model/capteur.h"
#include "core/counters/frequence/brulon.h"

namespace {

struct BrulonControle : ::testing::Test {
  BancAcquisition b;
  Tbrulon& dt() { return *b.graphe.brulon; }
  auto& micros() { return b.emulateur.etat().micros; }
  int mesures() const { return b.commencePar("WSON"); }
};

TEST_F(BrulonControle, CapteurReconnuPuisUneMillisecondeRelue) {
  recreeCapteursAuto();
  micros().retardMs = 1.00;
  micros().apresS = 0.5;
  b.emulateur.etat().capteursDB15[1] = 11;  // the module on input 11
  b.controle->AfficheReglage();
  // The recognition sets up the keyboard mode with the module's wiring.
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.ModeAcq == AcqClavier; }, 3000));
  EXPECT_TRUE(dt().active);
  EXPECT_TRUE(b.vue.panneaux.brulon);
  ASSERT_TRUE(b.jusqua([&] { return mesures() > 0; }, 2000));
  EXPECT_EQ(b.compte("WSON 1 9"), mesures());
  EXPECT_EQ(b.controle->etatAvail(), eaBrulon);
  // Waiting for the clap, the poll asks nothing else of the interface.
  const std::size_t avant = b.commandes.size();
  ASSERT_TRUE(b.jusqua([&] { return dt().ValeurCourante != 0; }, 1000));
  EXPECT_EQ(b.commandes.size(), avant);
  EXPECT_NEAR(dt().ValeurCourante, 1.00e-3, 0.01e-3);
  EXPECT_DOUBLE_EQ(dt().valeurAff, dt().ValeurCourante);
  EXPECT_FALSE(dt().erreurMesure);
  EXPECT_EQ(b.controle->etatAvail(), eaNone);
  // The next measurement is asked for a quarter of a second later.
  const int n = mesures();
  ASSERT_TRUE(b.jusqua([&] { return mesures() > n; }, 400));
  recreeCapteursAuto();
}

TEST_F(BrulonControle, ClapTropFaibleMontreLErreurEtGardeLaValeur) {
  b.graphe.ModeAcq = AcqClavier;
  b.graphe.voieAbscisse = 3;
  dt().active = true;
  micros().retardMs = 0.5;
  micros().apresS = 0.2;
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return std::fabs(dt().ValeurCourante - 0.5e-3) < 1e-9; }, 3000));
  micros().retardMs = 0;
  const int valeurs = b.vue.valeurs;
  ASSERT_TRUE(b.jusqua([&] { return dt().erreurMesure; }, 3000));
  EXPECT_GT(b.vue.valeurs, valeurs);
  EXPECT_DOUBLE_EQ(dt().ValeurCourante, 0.5e-3);
  // The next poll hides the button again until the module answers.
  micros().retardMs = 2.5;
  ASSERT_TRUE(b.jusqua([&] { return !dt().erreurMesure; }, 1000));
  ASSERT_TRUE(b.jusqua([&] { return std::fabs(dt().ValeurCourante - 2.5e-3) < 1e-9; }, 3000));
  EXPECT_FALSE(dt().erreurMesure);
}

// No module answers: the poll comes back after the module's five seconds
// and asks again, the inputs read in between.
TEST_F(BrulonControle, SansReponseLeSondageReprendApresCinqSecondes) {
  b.graphe.ModeAcq = AcqPoint;
  b.graphe.voieAbscisse = 6;
  dt().active = true;
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return mesures() == 1; }, 2000));
  const double t0 = b.maintenant();
  ASSERT_TRUE(b.jusqua([&] { return mesures() == 2; }, 8000));
  EXPECT_NEAR(b.maintenant() - t0, 5000, 300);
  EXPECT_DOUBLE_EQ(dt().ValeurCourante, 0);
  EXPECT_FALSE(dt().erreurMesure);
}

TEST_F(BrulonControle, RienNestEnvoyeDansLaFourcheLeCardiaqueEtLeFiltre) {
  micros().retardMs = 1;
  for (TModeAcq mode : {AcqPivane, AcqCardiaque, AcqFiltre}) {
    b.commandes.clear();
    b.graphe.ModeAcq = mode;
    dt().active = true;
    b.controle->AfficheReglage();
    b.jusqua([] { return false; }, 3000);
    EXPECT_EQ(mesures(), 0) << mode;
    EXPECT_EQ(b.commencePar("WBRULON"), 0) << mode;
    EXPECT_NE(b.controle->etatAvail(), eaBrulon) << mode;
  }
}

}  // namespace
