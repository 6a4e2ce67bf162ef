// The frequency meter's live query in simulated time against the simulated
// interface: a tuning fork read within 0.1 %, then no signal.
#include <gtest/gtest.h>

#include "banc_acquisition.h"
#include "core/counters/frequence/frequence.h"

namespace {

TEST(FrequenceControle, DiapasonPuisPlusDeSignal) {
  BancAcquisition b;
  b.emulateur.etat().entreesFront[0] = sim::ModeleSignal{sim::Forme::carre, 2.5, 2.5, 440};
  b.graphe.ModeAcq = AcqPoint;
  b.graphe.voieAbscisse = 6;
  Tfrequence& f = *b.graphe.frequence;
  f.FreqEA11 = false;
  f.numVoie = 0;
  f.active = true;
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return f.valeurAff > 0; }, 3000));
  EXPECT_NEAR(f.valeurAff, 440, 0.44);
  EXPECT_FALSE(f.erreurMesure);
  EXPECT_GT(b.compte("WPER 0"), 0);
  // The generator unplugged: the error shows, the last value stays.
  b.emulateur.etat().entreesFront[0] = sim::ModeleSignal{sim::Forme::constante, 0, 0, 1};
  ASSERT_TRUE(b.jusqua([&] { return f.erreurMesure; }, 3000));
  EXPECT_NEAR(f.valeurAff, 440, 0.44);
  // Inactive: not queried, no error.
  f.active = false;
  const int avant = b.compte("WPER 0");
  b.controle->AfficheReglage();
  const double fin = b.maintenant() + 2000;
  b.jusqua([&] { return false; }, fin - b.maintenant());
  EXPECT_EQ(b.compte("WPER 0"), avant);
  EXPECT_FALSE(f.erreurMesure);
}

}  // namespace
