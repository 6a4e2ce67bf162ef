// The trigger modes on the acquisition control, the simulated interface and
// simulated time: the summary of the main window, the set-up and launch
// lines, the starts each mode makes, and the movement trigger's watch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "acquisition/controle/banc_acquisition.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/declenchement/bouge.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/counters/frequence/brulon.h"
#include "core/link/flux/cible_flux.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "sim/emulator/signal.h"

using ::testing::ElementsAre;

namespace {

// The three helpers fill the model as shape, amplitude, offset, frequency: a constant is an offset
// with no amplitude, and its frequency slot gets 1.
sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }
sim::ModeleSignal sinus(double amp, double f) { return {sim::Forme::sinus, amp, 0, f}; }
sim::ModeleSignal carre(double amp, double off, double f) { return {sim::Forme::carre, amp, off, f}; }

// Builds an emulator whose configuration differs from the default only by the reported version
// string.
sim::ConfigEmulateur version(const char* v) {
  sim::ConfigEmulateur c;
  c.version = v;
  return c;
}

// The test harness: it opens up the acquisition set, the control and the three summary labels of
// the trigger panel.
struct Banc : BancAcquisition {
  using BancAcquisition::BancAcquisition;
  TgrapheVYK& g() { return graphe; }
  TcontroleAcquisition& c() { return *controle; }
  const std::array<std::string, 3>& libelles() const { return vue.panneaux.declenchementResume.libelles; }
  // Counts over every status line, so a finished sweep stays visible until statuts0 is cleared.
  bool termine() const {
    return std::count(vue.statuts0.begin(), vue.statuts0.end(), std::string(texteAcq::terminee)) > 0;
  }
  // Lines sent since the last clear, without the live-value polls.
  std::vector<std::string> lignes() const {
    std::vector<std::string> l;
    for (const auto& x : commandes)
      if (x.rfind("WEA", 0) != 0 && x.rfind("octet", 0) != 0) l.push_back(x);
    return l;
  }
};

// Each test starts with the interface detected, input 10 at a constant 2 V and input 11 a 3 V sine
// at 2 Hz.
struct Declenchement : ::testing::Test {
  Banc b;
  void SetUp() override {
    // An assertion in SetUp ends the test at once if the emulated interface was not found.
    ASSERT_TRUE(b.liaison.BrixoPresent);
    b.emulateur.etat().entrees[10].signal = constante(2.0);
    b.emulateur.etat().entrees[11].signal = sinus(3.0, 2.0);
  }
};

// ---------------------------------------------------------------------------
// The table and the ranges

TEST(TableSynchro, NomsChoixEtMonocoup) {
  EXPECT_STREQ(descriptionSynchro(S_clavier).nom, "Barre d'espace");
  EXPECT_STREQ(descriptionSynchro(S_nerf).nom, "Stimulation de nerf");
  EXPECT_STREQ(descriptionSynchro(s_brulon).nom, "D\u00e9marrage sur CLAP");
  EXPECT_STREQ(descriptionSynchro(S_relaxe).choix, "&Relax\u00e9");
  EXPECT_STREQ(descriptionSynchro(s_sodar).choix, "Sodar");
  // Each entry's mode must equal its index in tableSynchro.
  for (std::size_t m = 0; m < tableSynchro.size(); ++m) EXPECT_EQ(tableSynchro[m].mode, m);
  // Relaxed mode never keeps single shot; the clap start leaves the user's choice unchanged.
  EXPECT_EQ(descriptionSynchro(S_relaxe).monocoup, TregleMonocoup::jamais);
  EXPECT_EQ(descriptionSynchro(s_brulon).monocoup, TregleMonocoup::inchange);
  // Values outside the table, 9 or -1, fall back to the keyboard, while 5 maps to the movement
  // trigger.
  EXPECT_EQ(modeSynchroDe(9), S_clavier);
  EXPECT_EQ(modeSynchroDe(-1), S_clavier);
  EXPECT_EQ(modeSynchroDe(5), s_bouge);
}

TEST(TableSynchro, SeuilLuDUnFichier) {
  // Without the PUX, a stored threshold of 8 to 248 is kept and anything else becomes 128. With
  // it, 48 to 4048 is kept and anything else becomes 2048.
  struct Cas { int lu; bool pux; int attendu; };
  for (const Cas& c : {Cas{300, false, 128}, Cas{8, false, 8}, Cas{248, false, 248},
                       Cas{7, false, 128}, Cas{249, false, 128}, Cas{48, true, 48},
                       Cas{4048, true, 4048}, Cas{47, true, 2048}, Cas{4049, true, 2048}}) {
    SCOPED_TRACE(c.lu);
    EXPECT_EQ(bornesSynchro::seuilLu(c.lu, c.pux), c.attendu);
  }
}

// Every setting starts outside its range, so the single call must bring each one back into range.
TEST(TableSynchro, ReglagesHorsBornesRamenesDansLeursPlages) {
  TgrapheVYK g;
  g.ModeSynchro = TModeSynchro(12);
  g.FrontSynchro = '7';
  g.seuilSynchro = 2;
  g.modeSeuilSynchroVYK2 = 5;
  g.deltaBouge = 0;
  g.voieBouge = 12;
  TsortieAnalogique& sa = *g.sortieAnalogique;
  sa.DebutSortie[0] = 250;
  sa.FinSortie[0] = 100;
  sa.nbrePulse = 40;
  sa.largeurPulse = 1024;
  sa.distancePulse = 3;
  sa.debutPulse = 0;
  borneReglagesSynchro(g, false);
  EXPECT_EQ(g.ModeSynchro, S_clavier);
  EXPECT_EQ(g.FrontSynchro, '0');
  // Below the non-PUX minimum, the threshold of 2 is raised to 6.
  EXPECT_EQ(g.seuilSynchro, 6);
  EXPECT_EQ(g.modeSeuilSynchroVYK2, 2);
  EXPECT_EQ(g.deltaBouge, 1);
  EXPECT_EQ(g.voieBouge, 10);
  // The low level of 250 is capped at 247 = 255 − 8, and the high level goes to 255, so the two
  // stay at least 8 codes apart.
  EXPECT_EQ(sa.DebutSortie[0], 247);
  EXPECT_EQ(sa.FinSortie[0], 255);
  EXPECT_EQ(sa.nbrePulse, 32);
  // The widest pulse leaves room for a spacing above it.
  EXPECT_EQ(sa.largeurPulse, 1023);
  // A spacing of 3 is below the width, so it is raised to 1024, one above the clamped width.
  EXPECT_EQ(sa.distancePulse, 1024);
  EXPECT_EQ(sa.debutPulse, 1);
  g.seuilSynchro = 5000;
  g.deltaBouge = 300;
  borneReglagesSynchro(g, true);
  // With the PUX the ceilings are 4000 for the threshold and 256 for the movement delta.
  EXPECT_EQ(g.seuilSynchro, 4000);
  EXPECT_EQ(g.deltaBouge, 256);
}

// ---------------------------------------------------------------------------
// Stimulation values

TEST(Stimulation, PointsHautsEtCommande) {
  TsortieAnalogique sa;
  sa.debutPulse = 2;
  sa.largeurPulse = 2;
  sa.distancePulse = 10;
  sa.nbrePulse = 2;
  // The nerf vector is computed over 30 points in the output's pulse unit. The high points are
  // those equal to the volts of code 255.
  sa.calcVecteurNerf(30, sa.unitePulse());
  std::vector<int> hauts;
  for (int i = 0; i <= 30; ++i)
    if (sa.vecteurAff[std::size_t(i)] == sa.ValeurReal(255)) hauts.push_back(i);
  EXPECT_THAT(hauts, ElementsAre(3, 4, 12, 13, 14));
  EXPECT_DOUBLE_EQ(sa.vecteurAff[0], 0.0);
  EXPECT_EQ(sa.vecteurCourant[3], 255);
  EXPECT_EQ(sa.NbreInterSA, 30);
  EXPECT_DOUBLE_EQ(sa.Mini(), 0);
  // SA0 spans 0 to 5 V: code 0 gives 0 V and code 255 gives 5 V.
  EXPECT_DOUBLE_EQ(sa.Maxi(), 5);
  // The fields follow this order: output, high code, pulse count, width, spacing, start. With
  // Base32Micro a trailing 1 is added.
  EXPECT_EQ(sa.CodeWGO(), "WGENEACQUI 0 255 2 2 10 2");
  sa.Base32Micro = true;
  sa.SAi = '1';
  sa.FinSortie[0] = 200;
  EXPECT_EQ(sa.CodeWGO(), "WGENEACQUI 1 200 2 2 10 2 1");
  sa.calcVecteurNerf(10, sa.unitePulse());
  // On SA1 the span becomes ±5 V, so code 0 is -5 V.
  EXPECT_DOUBLE_EQ(sa.Mini(), -5);
  EXPECT_DOUBLE_EQ(sa.vecteurAff[0], -5);  // SA1 code 0
}

TEST(Stimulation, DemiUnitesArrondiesAuPairSansErreurBinaire) {
  TsortieAnalogique sa;
  sa.debutPulse = 1;
  sa.largeurPulse = 1;
  sa.distancePulse = 4;
  sa.nbrePulse = 1;
  // Half a unit per point: i / 2 rounded to even is 2 for i = 3, 4, 5.
  std::vector<int> hauts;
  for (int i = 0; i <= 12; ++i)
    if (sa.pulseHaut(i, 0.000256)) hauts.push_back(i);
  EXPECT_THAT(hauts, ElementsAre(3, 4, 5));
}

// ---------------------------------------------------------------------------
// Summary and set-up lines

TEST_F(Declenchement, FrontSurEF1Montant) {
  // Edge trigger on EF1, rising.
  b.g().ModeSynchro = S_front;
  b.g().FrontSynchro = '1';
  b.g().montant = true;
  b.c().AfficheReglage();
  EXPECT_EQ(b.libelles()[0], "\u2191Front EF1 Front");
  EXPECT_EQ(b.libelles()[1], "");
  EXPECT_FALSE(b.vue.panneaux.declenchementResume.aideVisible);
  EXPECT_TRUE(b.vue.panneaux.monocoupVisible);
  // The edge is configured with WCONFEF, where M is rising and D is falling; the launch is done
  // with WGOFR.
  const long wconfef = b.indexDe("WCONFEF 1 M");
  ASSERT_GE(wconfef, 0);
  // The configuration line must come before the launch line.
  EXPECT_GT(b.indexDe("WGOFR 1"), wconfef);

  b.g().FrontSynchro = '2';
  b.g().montant = false;
  // The log is cleared so that indexDe finds only the lines of the second set-up.
  b.commandes.clear();
  b.c().AfficheReglage();
  EXPECT_EQ(b.libelles()[0], "\u2193Front EF2 Front");
  EXPECT_GE(b.indexDe("WCONFEF 2 D"), 0);
}

TEST_F(Declenchement, SeuilAvecTypeDeSignal) {
  b.g().ModeSynchro = S_seuil;
  // The middle code is 128, and 64 codes make 5 V, so (160 − 128) × 5 / 64 = 2.5 V.
  b.g().seuilSynchro = 160;  // 2.5 V on the +-10 V input
  b.c().AfficheReglage();
  const Tvoie* v = b.g().voie(b.g().voieSynchro());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(b.libelles()[0], "Seuil " + v->nom);
  EXPECT_EQ(b.libelles()[1], "\u2191" + v->formatUnite(2.5));
  EXPECT_EQ(b.libelles()[2], "Signal r\u00e9p\u00e9titif");
  EXPECT_TRUE(b.vue.panneaux.declenchementResume.aideVisible);
  EXPECT_TRUE(b.vue.panneaux.monocoupVisible);
  // The launch line carries the threshold, the slope (M or D) and the signal type (0 repetitive, 2
  // slow).
  EXPECT_EQ(b.commencePar("WGOAR 160 M 0"), 1);
  // The slope down and the slow type.
  b.g().montant = false;
  b.g().modeSeuilSynchroVYK2 = 2;
  b.commandes.clear();
  b.c().AfficheReglage();
  EXPECT_EQ(b.libelles()[1], "\u2193" + v->formatUnite(2.5));
  EXPECT_EQ(b.libelles()[2], "Signal lent");
  EXPECT_EQ(b.commencePar("WGOAR 160 D 2"), 1);
}

// Firmware V1.20 refuses single shot on the threshold. The panel hides the box and the type, and
// the launch line ends after the slope: "WGOAR 160 M".
TEST(DeclenchementVersion120, SeuilSansMonocoupNiTypeDeSignal) {
  Banc b(version("BRIXO VYK2 V1.20"));
  ASSERT_TRUE(b.liaison.BrixoPresent);
  ASSERT_FALSE(b.liaison.SynchroMonocoupPermis);
  b.g().ModeSynchro = S_seuil;
  b.g().seuilSynchro = 160;
  b.g().monocoup = false;
  b.c().AfficheReglage();
  EXPECT_FALSE(b.vue.panneaux.monocoupVisible);
  EXPECT_FALSE(b.vue.panneaux.declenchementResume.aideVisible);
  EXPECT_EQ(b.libelles()[2], "");
  EXPECT_EQ(b.commencePar("WGOAR 160 M 0"), 0);
  EXPECT_EQ(b.compte("WGOAR 160 M"), 1);
}

// At 1 MHz any trigger is forced to the threshold on slot 6, whatever mode was set.
TEST_F(Declenchement, UnMegaHertzToujoursSurLeSeuilDEAD1) {
  b.g().ModeAcq = AcqUnMega;
  b.g().ModeSynchro = S_front;
  b.c().AfficheReglage();
  EXPECT_EQ(b.g().ModeSynchro, S_seuil);
  EXPECT_EQ(b.libelles()[0], "Seuil " + b.g().voie(6)->nom);
  EXPECT_EQ(b.libelles()[1], "Synchro sur EAD1");
  // Two labels only: no signal type, no help on it; single shot on its box.
  ASSERT_TRUE(b.vue.panneaux.monocoupVisible);
  EXPECT_EQ(b.libelles()[2], "");
  EXPECT_FALSE(b.vue.panneaux.declenchementResume.aideVisible);
}

TEST_F(Declenchement, MonocoupSelonLeMode) {
  // Cases hold the mode, the single-shot flag before set-up, the flag after it, and the expected
  // third label.
  struct Cas { TModeSynchro mode; bool avant; bool apres; const char* libelle3; };
  // Relaxed mode forces single shot off. Keyboard, movement, sodar and nerf force it on and show
  // "Monocoup". An edge trigger keeps the user's choice either way.
  for (const Cas& c : {Cas{S_relaxe, true, false, ""}, Cas{S_clavier, false, true, "Monocoup"},
                       Cas{s_bouge, false, true, "Monocoup"}, Cas{s_sodar, false, true, "Monocoup"},
                       Cas{S_nerf, false, true, "Monocoup"}, Cas{S_front, false, false, ""},
                       Cas{S_front, true, true, ""}}) {
    SCOPED_TRACE(descriptionSynchro(c.mode).nom);
    b.g().ModeSynchro = c.mode;
    b.g().monocoup = c.avant;
    b.c().AfficheReglage();
    EXPECT_EQ(b.g().monocoup, c.apres);
    EXPECT_EQ(b.vue.boutons.monocoup, c.apres);
    EXPECT_EQ(b.libelles()[2], c.libelle3);
    // An edge trigger's label carries the arrow and input name, so only the other modes are
    // compared with the table name.
    if (c.mode != S_front) {
      EXPECT_EQ(b.libelles()[0], descriptionSynchro(c.mode).nom);
    }
    // Stops whatever the case started before the next case sets up.
    b.c().StopBtnClick(false);
  }
}

// A 30 % pre-trigger is asked for, but relaxed mode must ignore it.
TEST_F(Declenchement, PreDeclenchementIgnoreEnRelaxe) {
  b.g().baseDeTemps->PreAcqPermis = true;
  b.g().ModeSynchro = S_relaxe;
  b.g().baseDeTemps->fixePreAcq100(30);
  b.c().AfficheReglage();
  // No points are kept before time 0, and the axis starts at 0.
  EXPECT_EQ(b.g().baseDeTemps->comptePreAcq(), 0);
  EXPECT_DOUBLE_EQ(b.g().baseDeTemps->Mini(), 0);
  EXPECT_GE(b.indexDe("WPE 2 128 7810 1 10 11"), 0);
  // A plain launch goes out, and neither pre-trigger line is sent.
  EXPECT_EQ(b.commencePar("WGOR"), 1);
  EXPECT_EQ(b.commencePar("WFPREAC"), 0);
  EXPECT_EQ(b.commencePar("WAPREAC"), 0);
}

TEST_F(Declenchement, PreDeclenchementSurFrontOrigineAuPointDuFront) {
  // EF0 rises every 200 ms; the sines of both inputs cross 0 V in the
  // points kept before the edge, which must not move time 0.
  b.emulateur.etat().entreesFront[0] = carre(2.5, 2.5, 5);
  b.emulateur.etat().entrees[10].signal = sinus(3.0, 7.0);
  b.g().ModeSynchro = S_front;
  b.g().FrontSynchro = '0';
  b.g().baseDeTemps->PreAcqPermis = true;
  b.g().baseDeTemps->fixePreAcq100(20);
  b.c().AfficheReglage();
  // 20 % of 128 points is 25.6, sent as 25 kept points, on input 0.
  EXPECT_EQ(b.commencePar("WFPREAC 25 0"), 1);
  ASSERT_TRUE(b.jusqua([&] { return b.termine(); }, 10000));
  const double dt = b.g().baseDeTemps->Deltat;
  // Point 25 is time 0, so point 0 lies 25 intervals earlier.
  EXPECT_NEAR(b.g().baseDeTemps->vecteurAff[0], -25 * dt, 1e-12);
  EXPECT_NEAR(b.g().baseDeTemps->vecteurAff[25], 0, 1e-12);
  // The axis minimum follows the percentage of the sweep's duration rather than the whole count of
  // kept points.
  EXPECT_NEAR(b.g().baseDeTemps->Mini(), -0.2 * b.g().baseDeTemps->DureeBalayage(), 1e-12);
}

TEST_F(Declenchement, SodarPrepareEtLanceALaBarreDEspace) {
  // Sodar set-up sends WRBIT 4, WRBIT 5 and the PWM line in that order. Nothing starts until the
  // space bar sends WSODAR.
  b.g().ModeSynchro = s_sodar;
  b.c().AfficheReglage();
  auto l = b.lignes();
  const auto wrbit4 = std::find(l.begin(), l.end(), "WRBIT 4");
  ASSERT_NE(wrbit4, l.end());
  ASSERT_GE(l.end() - wrbit4, 3);
  EXPECT_EQ(*(wrbit4 + 1), "WRBIT 5");
  EXPECT_EQ(*(wrbit4 + 2), "WPWM 0 25 50 3");
  EXPECT_EQ(b.vue.statut[1], "");
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  b.commandes.clear();
  ASSERT_TRUE(b.c().toucheEspace());
  EXPECT_THAT(b.lignes(), ::testing::Contains("WSODAR"));
  ASSERT_TRUE(b.jusqua([&] { return b.termine(); }, 5000));
  // There is one burst and one 128-point sweep, and then the control waits for the next trigger.
  EXPECT_EQ(b.g().NbreAff, 128);
  EXPECT_EQ(b.emulateur.etat().salvesSodar, 1);
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
}

TEST_F(Declenchement, NerfStimuleEtEnregistreLaSortie) {
  // EAD0 (slot 6) wired to SA0: the recorded input shows the pulses.
  b.emulateur.etat().entrees[10].signal.reset();
  b.emulateur.etat().bouclages[10] = 0;
  TsortieAnalogique& sa = *b.g().sortieAnalogique;
  // The rest level is 51 × 5 / 255 = 1 V, and the pulse level is 204 × 5 / 255 = 4 V.
  sa.DebutSortie[0] = 51;  // 1 V between pulses
  sa.FinSortie[0] = 204;   // 4 V
  sa.largeurPulse = 20;
  sa.distancePulse = 100;
  sa.debutPulse = 10;
  sa.nbrePulse = 2;
  // 0.1 s over 200 points gives a point every 0.5 ms.
  b.c().editeDuree("0.1");
  b.c().editeNombre("200");  // 0.5 ms apart
  b.g().ModeSynchro = S_nerf;
  b.c().AfficheReglage();
  EXPECT_TRUE(sa.active);
  EXPECT_EQ(b.libelles()[0], "Stimulation de nerf");
  EXPECT_EQ(sa.NbreInterSA, b.g().nbreInter());
  // Set-up already puts the rest level on SA0.
  EXPECT_THAT(b.lignes(), ::testing::Contains("WDAC 0 51"));
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  b.commandes.clear();
  b.c().EnregistreBtnClick();
  const auto l = b.lignes();
  const auto wgene = std::find(l.begin(), l.end(), "WGENEACQUI 0 204 2 20 100 10");
  ASSERT_NE(wgene, l.end());
  ASSERT_NE(wgene + 1, l.end());
  // The stimulation line is followed at once by WRESUL, which asks for twice the point count.
  EXPECT_EQ(*(wgene + 1), "WRESUL 0 " + std::to_string(b.g().nbreInter() * 2));
  ASSERT_TRUE(b.jusqua([&] { return b.termine(); }, 5000));
  ASSERT_EQ(b.g().NbreAff, b.g().nbreInter());
  // The recorded pulses stand where the computed ones do (within a point at
  // each edge).
  int ecarts = 0, hauts = 0;
  for (int i = 0; i < b.g().NbreAff; ++i) {
    // 2.5 V is midway between the 1 V and 4 V levels, so each sample reads as high or low.
    const bool enregistre = b.g().voie(6)->vecteurAff[std::size_t(i)] > 2.5;
    const bool calcule = sa.vecteurAff[std::size_t(i)] > 2.5;
    ecarts += enregistre != calcule;
    hauts += enregistre;
  }
  // Two pulses give more than 30 high points. Each of the four edges may be off by a point, so at
  // most 4 points differ.
  EXPECT_GT(hauts, 30);
  EXPECT_LE(ecarts, 4);
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
}

TEST_F(Declenchement, ClapNonDetecteRelanceLaMesure) {
  // The first attempt reports a delay of 0, read as no clap: an error is shown and the measure is
  // relaunched. The second reports 1500.
  b.emulateur.etat().delaisClap = {0, 1500};
  b.g().ModeSynchro = s_brulon;
  b.c().AfficheReglage();
  EXPECT_EQ(b.libelles()[0], "D\u00e9marrage sur CLAP");
  EXPECT_EQ(b.vue.statut[1], "");
  ASSERT_TRUE(b.jusqua([&] { return b.termine(); }, 10000));
  EXPECT_THAT(b.vue.erreurs, ElementsAre(std::string(msgClapNonDetecte)));
  // WBRULON is sent once per attempt.
  EXPECT_EQ(b.commencePar("WBRULON"), 2);
  // 1500 counts of 0.5 µs make 0.75 ms.
  EXPECT_NEAR(b.g().brulon->ValeurCourante, 1500 * 5e-7, 1e-12);
  EXPECT_EQ(b.g().NbreAff, 128);
  EXPECT_NEAR(b.g().voie(6)->vecteurAff[0], 2.0, 1e-3);  // the delay is no sample
}

// ---------------------------------------------------------------------------
// A trigger that never comes, and a change of trigger while armed

TEST_F(Declenchement, FrontQuiNeVientPasStopArreteLAttente) {
  b.g().ModeSynchro = S_front;
  // Without an edge the control stays waiting for the result.
  b.g().FrontSynchro = '0';  // EF0 stays low
  b.c().AfficheReglage();
  ASSERT_EQ(b.etat(), eaAttenteResul);
  const int ticks = b.ticks();
  b.horloge.attends(5000);
  EXPECT_GT(b.ticks(), ticks + 10);  // the window's timer keeps running
  EXPECT_EQ(b.etat(), eaAttenteResul);
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  b.commandes.clear();
  // Stop must first send the filter-stop line WPE, then end the acquisition and never relaunch on
  // its own.
  b.c().StopBtnClick(true);
  EXPECT_EQ(b.commandes.front(), "WPE");
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  b.horloge.attends(5000);
  EXPECT_EQ(b.commencePar("WGOFR"), 0);
  // " Acquisition " arms it again.
  b.c().EnregistreBtnClick();
  EXPECT_EQ(b.commencePar("WGOFR 0"), 1);
  EXPECT_EQ(b.etat(), eaAttenteResul);
}

TEST_F(Declenchement, ChangerDeDeclenchementPendantLeBalayageRelanceSansFluxParasite) {
  b.emulateur.etat().entrees[10].signal = sinus(2.0, 7.0);
  b.emulateur.etat().entreesFront[0] = carre(2.5, 2.5, 5);
  // A relaxed 2 s sweep is left to record 30 points before the trigger is changed in mid-sweep.
  b.g().ModeSynchro = S_relaxe;
  b.c().editeDuree("2");
  ASSERT_TRUE(b.jusqua([&] { return b.g().NbreCourant >= 30; }, 5000));
  // The dialog: suspended, then "OK" with an edge trigger.
  b.c().DebutLectureParametres();
  b.g().ModeSynchro = S_front;
  b.g().FrontSynchro = '0';
  b.c().AfficheReglage();
  // The test waits for a full sweep, not just the end status, so every compared point comes from
  // the edge-triggered sweep.
  ASSERT_TRUE(b.jusqua([&] { return b.termine() && b.g().NbreAff == b.g().nbreInter(); }, 10000));
  EXPECT_EQ(b.commencePar("WGOFR 0"), 1);
  // Every value is the model's at the edge-triggered sweep's instants: no
  // byte of the relaxed stream slipped in.
  const auto& balayage = *b.emulateur.etat().dernierBalayage;
  for (int i = 0; i < b.g().NbreAff; i += 13) {
    // The expected value is the emulator's code for input 10 at the instant it sampled point i,
    // turned to volts.
    const double attendu = sim::voltsDeCode(b.emulateur.codeEntree(10, balayage.instant(i, 0)));
    EXPECT_NEAR(b.g().voie(6)->vecteurAff[std::size_t(i)], attendu, 1e-9) << i;
  }
}

// ---------------------------------------------------------------------------
// Movement

TEST(DetecteurMouvement, ReferencePuisEcart) {
  // With a delta of 5, the first non-zero reading becomes the reference. After that, a gap of more
  // than 5 either way fires, even back to 0.
  TdetecteurMouvement d(5);
  EXPECT_FALSE(d.lecture(0));  // no reference from a zero
  EXPECT_FALSE(d.reference().has_value());
  EXPECT_FALSE(d.lecture(100));
  EXPECT_EQ(d.reference(), 100);
  for (int v : {105, 95, 100, 103}) EXPECT_FALSE(d.lecture(std::int16_t(v))) << v;
  for (int v : {106, 94, 0, -100}) EXPECT_TRUE(d.lecture(std::int16_t(v))) << v;
}

struct Bouge : Declenchement {
  void SetUp() override {
    Declenchement::SetUp();
    // The signal model is removed so that input 10 returns the fixed code set below.
    b.emulateur.etat().entrees[10].signal.reset();
    b.emulateur.etat().entrees[10].code = 100;
    b.g().ModeSynchro = s_bouge;
    b.g().voieBouge = 6;  // EAD0
    b.g().deltaBouge = 5;
  }
  // Each watch poll appears in the log as one "octet 74" line.
  int sondages() const { return b.compte("octet 74"); }
};

TEST_F(Bouge, CinqNeLancePasSixLance) {
  // The watch shows its status with the channel's name, keeps Stop visible and polls every 2 ms
  // instead of the live-value timer.
  b.c().AfficheReglage();
  EXPECT_EQ(b.vue.statut[0], std::string(texteAcq::attenteModification) + " " + b.g().voie(6)->nom);
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  EXPECT_FALSE(b.timerActif());  // the live values are not polled meanwhile
  EXPECT_EQ(b.vue.periodeSurveillance, 2);
  ASSERT_TRUE(b.jusqua([&] { return sondages() >= 20; }, 1000));
  // One poll at most every 2 ms: no busy loop.
  const double t0 = b.maintenant();
  const int n0 = sondages();
  b.horloge.attends(100);
  // At one poll per 2 ms, 100 ms allows at most 51 polls counting the boundary. At least 10 show
  // that polling goes on.
  EXPECT_LE(sondages() - n0, 51);
  EXPECT_GE(sondages() - n0, 10);
  (void)t0;
  // 105 is exactly 5 above the reference 100, which is not enough.
  b.emulateur.etat().entrees[10].code = 105;
  b.horloge.attends(200);
  EXPECT_EQ(b.commencePar("WGOR"), 0);
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  // 106 is 6 above the reference, so the sweep is launched and the watch stops.
  b.emulateur.etat().entrees[10].code = 106;
  ASSERT_TRUE(b.jusqua([&] { return b.commencePar("WGOR") == 1; }, 1000));
  EXPECT_EQ(b.vue.periodeSurveillance, 0);
  const int apres = sondages();
  ASSERT_TRUE(b.jusqua([&] { return b.termine(); }, 5000));
  EXPECT_EQ(sondages(), apres);  // no poll during the sweep
  EXPECT_EQ(b.g().NbreAff, 128);
  // The first sample reads code 106, the value that fired the launch.
  EXPECT_NEAR(b.g().voie(6)->vecteurAff[0], b.g().voie(6)->ValeurReal(106), 1e-9);
  // Single shot: "RàZ", then the watch again with a new reference.
  EXPECT_TRUE(b.vue.boutons.razVisible);
  // The space bar rearms the watch. Its new reference is 106, and since the code stays at 106
  // nothing is launched again.
  ASSERT_TRUE(b.c().toucheEspace());
  EXPECT_EQ(b.vue.periodeSurveillance, 2);
  b.horloge.attends(100);
  EXPECT_EQ(b.commencePar("WGOR"), 1);
}

TEST_F(Bouge, UnTickNeFaitJamaisAttendre) {
  // With no answers, each tick must return at once rather than wait.
  b.emulateur.pannes().silencieux = true;  // the port answers nothing
  b.c().AfficheReglage();
  for (int k = 0; k < 50; ++k) {
    const long pompes = b.horloge.nombrePompes();
    b.c().TimerSurveillance();
    // An unchanged pump count means the tick did not run the clock while waiting for an answer.
    EXPECT_EQ(b.horloge.nombrePompes(), pompes);
  }
  // It keeps polling until stopped: a new poll after each 7-tick wait.
  b.horloge.attends(150);
  EXPECT_GE(sondages(), 10);
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
}

TEST_F(Bouge, StopPendantUnSondagePuisDeuxFois) {
  // Each answer arrives 6 ms after its poll, so Stop can land while one is outstanding.
  b.emulateur.pannes().retardMs = 6;  // each answer is on its way for 6 ms
  b.c().AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return sondages() >= 5; }, 1000));
  // Just after a poll went out, its answer not yet back.
  const int n = sondages();
  ASSERT_TRUE(b.jusqua([&] { return sondages() > n; }, 100));
  b.c().StopBtnClick(true);
  EXPECT_EQ(b.vue.periodeSurveillance, 0);
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  // Further clicks on an already stopped watch change nothing.
  b.c().StopBtnClick(true);
  b.c().StopBtnClick(false);
  b.horloge.attends(500);
  // Only the poll that was in flight at Stop was sent; none followed.
  EXPECT_EQ(sondages(), n + 1);
  EXPECT_EQ(b.etat(), eaTerminee);
  // The late answer never reads as a value: armed again, then moved.
  b.emulateur.pannes().retardMs = 0;
  // With delays off, the space bar rearms and the watch takes a fresh reference before the code
  // moves to 300.
  ASSERT_TRUE(b.c().toucheEspace());
  EXPECT_EQ(b.vue.periodeSurveillance, 2);
  ASSERT_TRUE(b.jusqua([&] { return sondages() >= n + 10; }, 1000));
  b.emulateur.etat().entrees[10].code = 300;
  // The status lines are cleared so that termine() sees only this sweep's end.
  b.vue.statuts0.clear();
  ASSERT_TRUE(b.jusqua([&] { return b.termine(); }, 5000));
  for (int i = 0; i < 128; i += 9)
    EXPECT_NEAR(b.g().voie(6)->vecteurAff[std::size_t(i)], b.g().voie(6)->ValeurReal(300), 1e-9) << i;
}

TEST_F(Bouge, InterfaceDebrancheeArreteLaSurveillance) {
  b.c().AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return sondages() >= 5; }, 1000));
  // The emulator is unplugged and the port removed, so detection fails within 50 ms and the watch
  // stops polling.
  b.emulateur.debrancher();
  b.port.retire(1);
  b.horloge.attends(50);
  EXPECT_FALSE(b.liaison.BrixoPresent);
  EXPECT_EQ(b.vue.periodeSurveillance, 0);
  const int n = sondages();
  b.horloge.attends(500);
  EXPECT_EQ(sondages(), n);
  // Found again: the watch starts afresh.
  b.emulateur.rebrancher();
  b.port.branche(1, b.emulateur);
  ASSERT_TRUE(b.liaison.detecteInterface());
  b.liaison.ecritBrixo("WBIN");
  b.c().interfaceRetrouvee();
  EXPECT_EQ(b.vue.periodeSurveillance, 2);
  // A reference of 100 is taken, then 200 is a move of 100, which launches the sweep.
  b.emulateur.etat().entrees[10].code = 100;
  ASSERT_TRUE(b.jusqua([&] { return b.compte("octet 74") > n + 5; }, 1000));
  b.emulateur.etat().entrees[10].code = 200;
  ASSERT_TRUE(b.jusqua([&] { return b.commencePar("WGOR") == 1; }, 1000));
}

TEST_F(Bouge, SurLaPuxDevientLaBarreDEspace) {
  // With the PUX active, the movement trigger is refused: an error is shown, the mode falls back
  // to the keyboard, and no watch starts.
  b.liaison.PuxActif = true;  // no PUX II driver here: only the rule is looked at
  b.c().AfficheReglage();
  EXPECT_THAT(b.vue.erreurs, ElementsAre(std::string(texteAcq::bougePux)));
  EXPECT_EQ(b.g().ModeSynchro, S_clavier);
  EXPECT_EQ(b.libelles()[0], "Barre d'espace");
  EXPECT_EQ(b.vue.periodeSurveillance, 0);
  b.liaison.PuxActif = false;
}

TEST_F(Bouge, ChangerDeDeclenchementArreteLaSurveillance) {
  b.c().AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return sondages() >= 5; }, 1000));
  // Opening the dialog stops the watch before any new mode is chosen.
  b.c().DebutLectureParametres();
  EXPECT_EQ(b.vue.periodeSurveillance, 0);
  b.g().ModeSynchro = S_clavier;
  b.c().AfficheReglage();
  const int n = sondages();
  b.horloge.attends(500);
  EXPECT_EQ(sondages(), n);
  EXPECT_EQ(b.vue.statut[0], texteAcq::invitation);
  // The live values are polled again through the stream handler.
  EXPECT_GT(b.compte("WEA 10"), 0);
  EXPECT_EQ(b.liaison.recepteur(), TLiaison::Recepteur::binaire);
}

}  // namespace
