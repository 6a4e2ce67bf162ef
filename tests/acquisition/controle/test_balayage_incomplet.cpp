// How a time sweep ends when it does not end whole: stopped by the user, its
// values stopped or cut off by a fault of the line, its stream one byte off.
// Against the simulated interface in simulated time; the line faults are
// the emulator's own (cut, silence, stray byte).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "banc_acquisition.h"
#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"

namespace {

sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }

bool vu(const std::vector<std::string>& statuts, const std::string& texte) {
  return std::find(statuts.begin(), statuts.end(), texte) != statuts.end();
}

// 20 s, 2000 points, two constant inputs: 1.5 V on EAD0 (V1), -2.5 V on
// EAD1 (V2); started from the space bar.
struct BalayageLong : ::testing::Test {
  BancAcquisition b;
  TgrapheVYK& g() { return b.graphe; }
  TcontroleAcquisition& c() { return *b.controle; }
  void SetUp() override {
    b.emulateur.etat().entrees[10].signal = constante(1.5);
    b.emulateur.etat().entrees[11].signal = constante(-2.5);
    g().balayage().appliqueConfiguration(20, 2000);  // as a configuration file gives it
    c().AfficheReglage();
    ASSERT_EQ(g().nbreInter(), 2000);
    ASSERT_DOUBLE_EQ(g().baseDeTemps->Deltat, 0.01);
    ASSERT_TRUE(c().toucheEspace());
    ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant >= 500; }, 10000));
  }
  bool fini() { return b.etat() != eaAttenteResul && b.etat() != eaMajResul; }
  // Every point kept holds what was measured, at the time it was measured.
  void pointsExacts(std::int32_t n) {
    const TVecteur& t = g().baseDeTemps->vecteurAff;
    for (std::int32_t i = 0; i < n; ++i) {
      ASSERT_NEAR(g().voie(6)->vecteurAff[std::size_t(i)], 1.5, 0.01) << i;
      ASSERT_NEAR(g().voie(7)->vecteurAff[std::size_t(i)], -2.5, 0.01) << i;
      ASSERT_NEAR(t[std::size_t(i)], i * 0.01, 1e-9) << i;
    }
  }
};

// The line cut for a while, or the interface gone silent: the sweep ends
// short, says so, keeps only the points measured before the fault, and
// takes nothing of what comes after.
TEST_F(BalayageLong, UnFluxCoupeFinitCourtEtLeDit) {
  struct Cas {
    const char* nom;
    double coupureMs;  // 0: silence
  };
  for (const Cas& cas : {Cas{"coupure de 3 s", 3000}, Cas{"coupure de 1,2 s", 1200}, Cas{"silence", 0}}) {
    SCOPED_TRACE(cas.nom);
    if (b.etat() != eaAttenteResul) {
      // The next case on a fresh sweep.
      b.emulateur.silence(b.maintenant(), false);
      c().ResetBtnClick(true);
      ASSERT_TRUE(c().toucheEspace());
      ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant >= 500; }, 10000));
    }
    const std::int32_t avant = g().NbreCourant;
    const double debut = b.maintenant();
    if (cas.coupureMs > 0) b.emulateur.coupeLigne(debut, cas.coupureMs);
    else b.emulateur.silence(debut, true);
    ASSERT_TRUE(b.jusqua([&] { return fini(); }, 30000));
    // Seen within a couple of seconds, not at the end of the sweep's timeout.
    EXPECT_LT(b.maintenant() - debut, 3000);
    const std::int32_t n = g().NbreAff;
    EXPECT_GE(n, avant);
    EXPECT_LE(n, avant + 2);
    EXPECT_EQ(b.vue.statut[0], texteAcq::incomplete(n, 2000));
    EXPECT_TRUE(vu(b.vue.statuts0, texteAcq::incomplete(n, 2000)));
    EXPECT_FALSE(vu(b.vue.statuts0, texteAcq::terminee));
    ASSERT_NO_FATAL_FAILURE(pointsExacts(n));
    // What the interface sends once the line is back belongs to no sweep.
    b.horloge.attends(20000);
    EXPECT_EQ(g().NbreAff, n);
    EXPECT_EQ(b.vue.statut[0], texteAcq::incomplete(n, 2000));
    b.vue.statuts0.clear();
  }
}

// One stray byte amid the stream: every value after it is shifted by a
// byte. The sweep fills up one byte early and the last byte is left over;
// the user is told the values are shifted.
TEST_F(BalayageLong, UnOctetParasiteEstSignale) {
  b.emulateur.injecteOctet(b.maintenant(), 0x55);
  ASSERT_TRUE(b.jusqua([&] { return fini(); }, 30000));
  EXPECT_EQ(g().NbreAff, 2000);
  const std::string attendu = std::string(texteAcq::terminee) + " : " + texteAcq::decalees;
  EXPECT_EQ(b.vue.statut[0], attendu);
  EXPECT_FALSE(vu(b.vue.statuts0, texteAcq::terminee));
}

// The same sweep left alone ends whole, and says nothing more.
TEST_F(BalayageLong, SansPanneIlFinitEntier) {
  ASSERT_TRUE(b.jusqua([&] { return fini(); }, 30000));
  EXPECT_EQ(g().NbreAff, 2000);
  EXPECT_TRUE(vu(b.vue.statuts0, texteAcq::terminee));
  ASSERT_NO_FATAL_FAILURE(pointsExacts(2000));
}

// The user stops a sweep under way: what is shown is short, and says so.
TEST_F(BalayageLong, StopEnCoursDitCombienDePoints) {
  ASSERT_TRUE(b.jusqua([&] { return g().NbreAff >= 700; }, 10000));
  c().StopBtnClick(true);
  const std::int32_t n = g().NbreAff;
  ASSERT_LT(n, 2000);
  EXPECT_EQ(b.vue.statut[0], texteAcq::incomplete(n, 2000));
  EXPECT_FALSE(vu(b.vue.statuts0, texteAcq::terminee));
  // "RàZ" then the space bar: a fresh sweep, no longer said short.
  c().ResetBtnClick(true);
  ASSERT_TRUE(c().toucheEspace());
  EXPECT_EQ(b.vue.statut[0], texteAcq::attenteValeurs);
}

// Repeated sweeps on a threshold: one cut by the line is not followed by
// another that would take whatever the interface still sends as its own.
TEST(BalayageRepetitif, UneCoupureArreteLaRepetition) {
  BancAcquisition b;
  b.emulateur.etat().entrees[10].signal = constante(1.5);
  b.emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 2, 0, 3};
  TgrapheVYK& g = b.graphe;
  g.ModeSynchro = S_seuil;
  g.monocoup = false;
  g.seuilSynchro = 128;
  b.controle->AfficheReglage();
  b.controle->editeDuree("10");
  b.controle->editeNombre("1000");
  ASSERT_EQ(b.etat(), eaAttenteResul);
  ASSERT_TRUE(b.jusqua([&] { return g.NbreCourant >= 300; }, 10000));
  const int lancements = b.commencePar("WGOAR");
  b.emulateur.coupeLigne(b.maintenant(), 3000);
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 10000));
  b.horloge.attends(15000);
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_EQ(b.commencePar("WGOAR"), lancements);
  EXPECT_TRUE(g.monocoup);
  EXPECT_TRUE(b.vue.boutons.monocoup);
  EXPECT_TRUE(b.vue.boutons.razVisible);
  EXPECT_EQ(b.vue.statut[0], texteAcq::incomplete(g.NbreAff, 1000));
}

// The interface pulled out during a sweep: it ends at once with the points
// received (no tick runs without an interface), and says it was cut.
TEST(BalayagePerte, LInterfacePerdueFinitLeBalayage) {
  BancAcquisition b;
  b.emulateur.etat().entrees[10].signal = constante(1.5);
  b.controle->AfficheReglage();
  b.controle->editeDuree("10");
  ASSERT_TRUE(b.controle->toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreCourant >= 40; }, 10000));
  const std::int32_t recus = b.graphe.NbreCourant;
  b.emulateur.debrancher();
  b.port.retire(1);
  ASSERT_FALSE(b.liaison.BrixoPresent);
  EXPECT_NE(b.etat(), eaAttenteResul);
  EXPECT_EQ(b.graphe.NbreAff, recus);
  EXPECT_TRUE(vu(b.vue.statuts0, texteAcq::incomplete(recus, b.graphe.nbreInter())));
  EXPECT_EQ(b.vue.statut[1], texteAcq::interrompue);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
}

}  // namespace

namespace {

// A threshold sweep with points before the trigger, on a signal that
// crosses the threshold more than once before it: 3 Hz sine of 2 V, rising
// through 0.5 V, 20 % of 1000 points over 2 s kept before.
TEST(PreDeclenchement, LeZeroEstAuDeclenchementEtLeBalayageFinitALAxe) {
  BancAcquisition b;
  b.emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 2, 0, 3};
  b.emulateur.etat().entrees[10].signal = constante(1.0);
  TgrapheVYK& g = b.graphe;
  g.ModeSynchro = S_seuil;
  g.montant = true;
  b.controle->AfficheReglage();
  g.setSeuilSynchro(0.5);
  g.baseDeTemps->fixePreAcq100(20);
  b.controle->editeDuree("2");
  b.controle->editeNombre("1000");
  ASSERT_EQ(g.baseDeTemps->comptePreAcq(), 200);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    b.vue.statuts0.clear();
    if (k > 0) {
      b.controle->ResetBtnClick(true);
      b.horloge.attends(200);
    }
    ASSERT_TRUE(b.jusqua([&] { return vu(b.vue.statuts0, texteAcq::terminee); }, 20000));
    ASSERT_EQ(g.NbreAff, 1000);
    const TVecteur& t = g.baseDeTemps->vecteurAff;
    const TVecteur& v = g.voie(g.FvoieSynchro)->vecteurAff;
    // 400 ms kept before time 0, the last point inside the 1.6 s axis.
    EXPECT_NEAR(t[0], -0.4, 0.006);
    EXPECT_LE(t[999], g.baseDeTemps->Fmaxi + 1e-9);
    EXPECT_NEAR(g.baseDeTemps->Fmaxi, 1.6, 1e-9);
    // The signal crosses the threshold upwards at time 0.
    std::size_t zero = 0;
    while (zero < 999 && t[zero] < 0) ++zero;
    const double S = g.seuilSynchroReal();
    EXPECT_LT(v[zero - 2], S);
    EXPECT_GE(v[zero + 1], S);
  }
}

}  // namespace
