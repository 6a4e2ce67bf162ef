// The cardiac mode in simulated time against the simulated interface: a
// heart at 72 then 90 beats a minute recorded beat by beat, the counter's
// wrap without a spike, the start rule of the filtered rate, the belt
// going silent and the interface pulled out during a recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "banc_acquisition.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/modes/mode_cardiaque.h"
#include "core/counters/frequence/frequence.h"
#include "core/link/flux/flux.h"

namespace {

class CardiaqueControle : public ::testing::Test {
 protected:
  CardiaqueControle() {
    b.graphe.ModeAcq = AcqCardiaque;
    b.controle->fixeMoyenneCardiaque(4);
  }
  // " Acquisition " and the window message it posts.
  void enregistre() {
    b.controle->EnregistreBtnClick();
    ASSERT_FALSE(b.vue.messages.empty());
    ASSERT_EQ(b.vue.messages.back(), messageCardiaque);
    b.controle->messageFenetre(messageCardiaque);
  }
  Tfrequence& f() { return *b.graphe.frequence; }
  BancAcquisition b;
};

TEST_F(CardiaqueControle, SoixanteDouzePuisQuatreVingtDixBattementParBattement) {
  b.emulateur.etat().coeur.rythmes = {{72, 30}, {90, 1e9}};
  b.controle->AfficheReglage();
  EXPECT_TRUE(f().active);
  EXPECT_EQ(b.graphe.voieAbscisse, 1);
  // Counting starts at the first tick, from 60 per minute.
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 1; }, 2000));
  EXPECT_EQ(b.compte("WSDEF"), 1);
  EXPECT_EQ(b.compte("WDEF 0"), 1);
  ASSERT_TRUE(b.jusqua([&] { return std::fabs(f().ValeurCourante - 72) < 0.2; }, 20000));
  b.graphe.baseDeTemps->fixeDureeBalayage(40);
  ASSERT_NO_FATAL_FAILURE(enregistre());
  EXPECT_EQ(b.etat(), eaAttenteResul);
  const double debut = b.maintenant();
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 50000));
  const std::int32_t n = b.graphe.NbreAff;
  // 40 s: the beats at 72 a minute until 30 s from the counting's start,
  // then at 90.
  ASSERT_TRUE(b.emulateur.etat().coeur.debutMs.has_value());
  const double a72 = std::max(0.0, 30 - (debut - *b.emulateur.etat().coeur.debutMs) / 1000);
  const double attendu = a72 * 72 / 60 + (40 - a72) * 90 / 60;
  ASSERT_NEAR(n, attendu, 3) << a72;
  const double* t = b.graphe.baseDeTemps->vecteurAff.data();
  const double* r = f().vecteurAff.data();
  EXPECT_DOUBLE_EQ(t[0], 0);
  for (std::int32_t i = 1; i < n; ++i) {
    const double dt = t[i] - t[i - 1];
    // One point per beat: 60/72 or 60/90 s apart (the stream's delivery aside).
    EXPECT_TRUE(std::fabs(dt - 60.0 / 72) < 0.05 || std::fabs(dt - 60.0 / 90) < 0.05) << i << " " << dt;
    EXPECT_GE(r[i], 71.5) << i;
    EXPECT_LE(r[i], 90.2) << i;
  }
  EXPECT_NEAR(r[2], 72, 0.3);
  EXPECT_NEAR(r[n - 1], 90, 0.3);
  EXPECT_GT(t[n - 1], 30);
  // The counting went on: the rate stays live between recordings.
  EXPECT_TRUE(b.etatControle().CardiaqueEnCours);
}

TEST_F(CardiaqueControle, LeModeSeNommeEtLesEntreesSeTaisent) {
  b.graphe.voie(6)->active = true;
  b.graphe.voie(7)->active = true;
  b.emulateur.etat().coeur.rythmes = {{72, 1e9}};
  b.controle->AfficheReglage();
  EXPECT_EQ(b.vue.panneaux.libelleMode, "Ceinture cardiaque");
  for (int s = 6; s <= 10; ++s) EXPECT_FALSE(b.graphe.voie(s)->active) << s;
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 1; }, 2000));
  b.jusqua([] { return false; }, 3000);
  EXPECT_EQ(b.commencePar("WEA"), 0);
}

TEST_F(CardiaqueControle, LeCompteurQuiBoucleRelanceSansPic) {
  // The interface's counter 5 beats short of the restart limit.
  auto& coeur = b.emulateur.etat().coeur;
  coeur.rythmes = {{75, 1e9}};
  coeur.premierTick = limiteDateCardiaque - std::uint32_t(5 * 0.8 / 1.25e-7);
  b.graphe.baseDeTemps->fixeDureeBalayage(15);
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 1; }, 2000));
  ASSERT_NO_FATAL_FAILURE(enregistre());
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 30000));
  EXPECT_EQ(b.compte("WCIRESUL"), 2);
  const std::int32_t n = b.graphe.NbreAff;
  ASSERT_GE(n, 18);
  for (std::int32_t i = 0; i < n; ++i) {
    EXPECT_GE(f().vecteurAff[std::size_t(i)], 59.9) << i;
    EXPECT_LE(f().vecteurAff[std::size_t(i)], 75.1) << i;
    if (i > 0) {
      EXPECT_NEAR(b.graphe.baseDeTemps->vecteurAff[std::size_t(i)] -
                      b.graphe.baseDeTemps->vecteurAff[std::size_t(i - 1)],
                  0.8, 0.05)
          << i;
    }
  }
}

TEST(CardiaqueRythme, DepartVingtEtDeuxCentsDevientSoixante) {
  struct Cas {
    double avant, apres;
  };
  for (const Cas c : {Cas{20, 60}, Cas{200, 60}, Cas{0, 60}, Cas{29.9, 60}, Cas{150.1, 60},
                      Cas{30, 30}, Cas{150, 150}, Cas{72, 72}})
    EXPECT_DOUBLE_EQ(rythmeDeDepart(c.avant), c.apres) << c.avant;
}

TEST_F(CardiaqueControle, UnDepartAVingtParMinuteRepartDeSoixante) {
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 1; }, 2000));
  // A suspension stops the counting; the next tick starts it again from 60.
  b.controle->DebutLectureParametres();
  EXPECT_EQ(b.compte("WSDEF"), 2);
  EXPECT_FALSE(b.etatControle().CardiaqueEnCours);
  b.controle->FinLectureParametres();
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 2; }, 2000));
  EXPECT_DOUBLE_EQ(b.flux().valeurFrequence, 60);
}

TEST_F(CardiaqueControle, DebrancheeLEnregistrementFinitAvecLesBattementsRecus) {
  b.emulateur.etat().coeur.rythmes = {{60, 1e9}};
  b.graphe.baseDeTemps->fixeDureeBalayage(60);
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 1; }, 2000));
  ASSERT_NO_FATAL_FAILURE(enregistre());
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreCourant >= 5; }, 10000));
  const std::int32_t recus = b.graphe.NbreCourant;
  b.emulateur.debrancher();
  b.port.retire(1);
  b.controle->interfacePerdue();
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_EQ(b.graphe.NbreAff, recus);
  EXPECT_EQ(b.vue.statut[0], texteCardiaqueCoupe(recus));
  EXPECT_EQ(b.vue.statut[1], texteAcq::interrompue);
  EXPECT_FALSE(b.etatControle().CardiaqueEnCours);
}

TEST_F(CardiaqueControle, UneCeintureMuetteFinitLEnregistrement) {
  b.emulateur.etat().coeur.rythmes = {{60, 8}, {0, 1e9}};
  b.graphe.baseDeTemps->fixeDureeBalayage(30);
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 1; }, 2000));
  ASSERT_NO_FATAL_FAILURE(enregistre());
  // Beats stop coming after some 8 s: the recording ends 6 s past its 30 s.
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 60000));
  EXPECT_GT(b.graphe.NbreAff, 3);
  EXPECT_LT(b.graphe.NbreAff, 10);
  EXPECT_EQ(b.vue.statut[1], texteAcq::interrompue);
}

TEST_F(CardiaqueControle, LaFermetureArreteLeComptage) {
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WCIRESUL") == 1; }, 2000));
  const int avant = b.compte("WSDEF");
  b.controle->arreteAcquisitionEnCours();
  EXPECT_EQ(b.compte("WSDEF"), avant + 1);
  EXPECT_FALSE(b.etatControle().CardiaqueEnCours);
}

}  // namespace
