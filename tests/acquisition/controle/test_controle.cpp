#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "banc_acquisition.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/modes/mode_cardiaque.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "core/numbers/nombres.h"
#include "core/exchange/echange.h"
#include "sim/emulator/signal.h"

using ::testing::Contains;
using ::testing::Not;

namespace {

sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }
sim::ModeleSignal sinus(double amp, double f) { return {sim::Forme::sinus, amp, 0, f}; }

struct Controle : ::testing::Test {
  BancAcquisition b;
  TcontroleAcquisition& c() { return *b.controle; }
  TgrapheVYK& g() { return b.graphe; }
  bool termine() {
    return std::find(b.vue.statuts0.begin(), b.vue.statuts0.end(),
                     std::string(texteAcq::terminee)) != b.vue.statuts0.end();
  }
  bool incomplet(std::int32_t recus, std::int32_t total) {
    return std::find(b.vue.statuts0.begin(), b.vue.statuts0.end(),
                     texteAcq::incomplete(recus, total)) != b.vue.statuts0.end();
  }
  void SetUp() override {
    ASSERT_TRUE(b.liaison.BrixoPresent);
    b.emulateur.etat().entrees[10].signal = constante(2.0);
    b.emulateur.etat().entrees[11].signal = sinus(3.0, 2.0);
  }
};

TEST_F(Controle, BarreDEspaceLanceLeBalayageParDefautQuiSeTermine) {
  c().AfficheReglage();
  EXPECT_EQ(b.vue.statut[0], texteAcq::invitation);
  EXPECT_EQ(b.vue.statut[0][0], '|');
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  EXPECT_TRUE(b.vue.panneaux.balayage);
  EXPECT_EQ(b.vue.panneaux.base.nombre, "128");

  ASSERT_TRUE(c().toucheEspace());
  const long wpe = b.indexDe("WPE 2 128 7810 1 10 11");
  ASSERT_GE(wpe, 0);
  EXPECT_GE(b.indexDe("WGOR", wpe), wpe);
  EXPECT_EQ(b.vue.statut[0], texteAcq::attenteValeurs);
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  EXPECT_FALSE(b.vue.boutons.acquisitionVisible);

  ASSERT_TRUE(b.jusqua([&] { return termine(); }, 5000));
  EXPECT_EQ(g().NbreAff, 128);
  EXPECT_GT(b.vue.traces, 0);  // the first sweep grew on the graph
  EXPECT_NEAR(g().voie(6)->vecteurAff[0], 2.0, 1e-3);
  EXPECT_NEAR(g().voie(6)->vecteurAff[127], 2.0, 1e-3);
  // Input 11 follows its sine at the sampling instants of the first input.
  const double dt = g().baseDeTemps->Deltat;
  EXPECT_NEAR(dt, 0.00781, 1e-12);
  double ecartMax = 0;
  for (int i = 0; i < 128; i += 7) {
    const double t0 = b.emulateur.etat().dernierBalayage->instant(i, 0);
    ecartMax = std::max(ecartMax, std::fabs(g().voie(7)->vecteurAff[std::size_t(i)] -
                                            sinus(3.0, 2.0).volts(t0)));
  }
  EXPECT_LT(ecartMax, 0.01);
  EXPECT_EQ(b.vue.valeurProgression, 128);
  // The keyboard trigger waits for the next start.
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  EXPECT_EQ(b.vue.statut[0], texteAcq::invitation);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  EXPECT_TRUE(b.vue.boutons.tavelmorActif);
  EXPECT_EQ(b.commencePar("WGOR"), 1);

  // "Défaire" takes the last point off; its button belongs to the point modes.
  EXPECT_FALSE(b.vue.boutons.defaireVisible);
  const int redessins = b.vue.redessins;
  c().UndoBtnClick();
  EXPECT_EQ(g().NbreAff, 127);
  EXPECT_GT(b.vue.redessins, redessins);
}

TEST_F(Controle, EditionsDeDureeEtDeNombreProgrammentLeBalayageSuivant) {
  c().AfficheReglage();
  EXPECT_TRUE(c().editeDuree("0.1 s"));
  EXPECT_TRUE(c().editeNombre("1000"));
  EXPECT_EQ(b.vue.panneaux.base.nombre, "1000");
  EXPECT_FALSE(c().editeNombre("12a"));
  EXPECT_EQ(g().nbreInter(), 1000);
  b.commandes.clear();
  ASSERT_TRUE(c().toucheEspace());
  EXPECT_GE(b.indexDe("WPE 2 1000 100 1 10 11"), 0);
  ASSERT_TRUE(b.jusqua([&] { return termine(); }, 5000));
  EXPECT_EQ(g().NbreAff, 1000);
}

TEST_F(Controle, LesValeursCourantesSontMoyenneesEntreLesBalayages) {
  b.emulateur.etat().entrees[10].signal.reset();
  b.emulateur.etat().entrees[10].code = 1000;
  g().voie(6)->NbreMoyenne = 4;
  c().AfficheReglage();
  const double v1 = g().voie(6)->ValeurReal(1000), v2 = g().voie(6)->ValeurReal(2000);
  // The first reading alone stands for the mean.
  ASSERT_TRUE(b.jusqua([&] { return g().voie(6)->valeurAff != 0; }, 2000));
  EXPECT_NEAR(g().voie(6)->valeurAff, v1, 1e-9);
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WEA 10") >= 5; }, 3000));
  // A new reading enters the mean of the last four.
  b.emulateur.etat().entrees[10].code = 2000;
  ASSERT_TRUE(b.jusqua([&] { return g().voie(6)->valeurAff != v1; }, 2000));
  EXPECT_NEAR(g().voie(6)->valeurAff, (3 * v1 + v2) / 4, 1e-9);
  ASSERT_TRUE(b.jusqua([&] { return g().voie(6)->valeurAff == v2; }, 2000));
  // Ticks come every 250 ms while armed.
  EXPECT_EQ(c().periodeTimer(), 250);
}

TEST_F(Controle, BalayagesRepetitifsSurSeuilSansEffacer) {
  g().ModeSynchro = S_seuil;
  g().monocoup = false;
  g().seuilSynchro = 128;  // 0 V, rising: the sine crosses it every 0.5 s
  c().AfficheReglage();
  EXPECT_EQ(b.etat(), eaAttenteResul);
  EXPECT_EQ(b.commencePar("WGOAR"), 1);
  ASSERT_TRUE(b.jusqua([&] { return termine(); }, 10000));
  const int vus = b.vue.redessins;
  ASSERT_TRUE(b.jusqua([&] { return b.commencePar("WGOAR") >= 3; }, 10000));
  // The next sweeps are launched at once, over the curves shown.
  EXPECT_FALSE(c().etat().PremiereAcquisition);
  EXPECT_EQ(g().NbreAff, 128);
  EXPECT_GT(b.vue.redessins, vus);
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  EXPECT_FALSE(b.vue.boutons.razVisible);
  // Time 0 sits at the trigger (threshold crossing near the first point).
  EXPECT_LE(std::fabs(g().baseDeTemps->vecteurAff[0]), 3 * g().baseDeTemps->Deltat);
}

// The values that never come are not made up: the sweep ends short, with
// the points received, and says so (neither zeros nor "terminée").
TEST_F(Controle, DernieresValeursAbsentesFinissentCourtSansValeurInventee) {
  c().AfficheReglage();
  ASSERT_TRUE(c().toucheEspace());
  const double attendu = 128 * 2 * 0.0025 + g().baseDeTemps->DureeBalayage() + 2;
  ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant >= 127; }, 5000));
  EXPECT_DOUBLE_EQ(c().etat().dureeResulMax, attendu);
  const std::int32_t recus = g().NbreCourant;
  ASSERT_LT(recus, 128);
  b.emulateur.debrancher();  // the last point never comes
  ASSERT_TRUE(b.jusqua([&] { return incomplet(recus, 128); }, 10000));
  EXPECT_EQ(g().NbreAff, recus);
  EXPECT_NEAR(g().voie(6)->vecteurAff[std::size_t(recus - 1)], 2.0, 1e-3);
  EXPECT_FALSE(termine());
}

TEST_F(Controle, ValeursInterrompuesFinissentParLeDelaiAvecLesPointsRecus) {
  c().editeDuree("5");
  ASSERT_TRUE(c().toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant >= 40; }, 5000));
  b.emulateur.debrancher();  // adapter pulled out
  const std::int32_t recus = g().NbreCourant;
  ASSERT_TRUE(b.jusqua([&] { return incomplet(recus, g().nbreInter()); }, 20000));
  EXPECT_EQ(g().NbreAff, recus);
  EXPECT_NEAR(g().voie(6)->vecteurAff[std::size_t(recus - 1)], 2.0, 1e-3);
  EXPECT_TRUE(b.vue.boutons.tavelmorActif);
  EXPECT_GT(b.vue.redessins, 0);
}

TEST_F(Controle, InterfaceMuetteDesLeDebutFinitParLeDelai) {
  c().AfficheReglage();
  b.emulateur.debrancher();  // switched off before the start
  ASSERT_TRUE(c().toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return incomplet(0, 128); }, 10000));
  EXPECT_FALSE(termine());
  EXPECT_EQ(g().NbreAff, 0);
  // Ready for the next start rather than waiting for ever.
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
}

TEST_F(Controle, PreDeclenchementSurSeuil) {
  ASSERT_TRUE(b.liaison.PreAcqPermis);
  g().ModeSynchro = S_seuil;
  g().seuilSynchro = 128;
  g().baseDeTemps->PreAcqPermis = true;
  g().baseDeTemps->fixePreAcq100(25);
  c().AfficheReglage();
  EXPECT_EQ(g().baseDeTemps->comptePreAcq(), 32);
  // The trigger input goes first.
  EXPECT_GE(b.indexDe("WPE 2 96 7810 1 11 10"), 0);
  EXPECT_EQ(b.commencePar("WAPREAC"), 1);
  ASSERT_TRUE(b.jusqua([&] { return termine(); }, 10000));
  EXPECT_EQ(g().NbreAff, 128);
  // Time 0 at the threshold crossing, about a quarter into the sweep.
  const TVecteur& t = g().baseDeTemps->vecteurAff;
  const double dt = g().baseDeTemps->Deltat;
  EXPECT_NEAR(t[0], -32 * dt, 2 * dt);
  // The recorded sine really crosses 0 upwards at time 0.
  int zero = 0;
  while (zero < 127 && t[std::size_t(zero)] < 0) ++zero;
  EXPECT_LE(g().voie(6)->vecteurAff[std::size_t(zero) - 1], 0.3);
  EXPECT_GE(g().voie(6)->vecteurAff[std::size_t(zero) + 1], -0.3);
}

TEST_F(Controle, BarreDEspaceSurSeuilNeLancePasDeBalayage) {
  b.emulateur.etat().entrees[11].signal = constante(-5);  // never reaches the threshold
  g().ModeSynchro = S_seuil;
  c().AfficheReglage();
  ASSERT_EQ(b.etat(), eaAttenteResul);
  EXPECT_FALSE(b.vue.boutons.acquisitionVisible);
  EXPECT_EQ(b.vue.statut[0], texteAcq::attenteValeurs);
  // Nothing ends the wait by a timeout before the trigger.
  b.horloge.attends(10000);
  EXPECT_EQ(b.etat(), eaAttenteResul);
  b.commandes.clear();
  // The space bar acts as "Stop": the wait ends, no keyboard start.
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  EXPECT_TRUE(c().toucheEspace());
  b.horloge.attends(1000);
  EXPECT_EQ(b.commencePar("WGOR"), 0);
  EXPECT_EQ(b.commencePar("WGOAR"), 0);
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  // Pressed again, it arms the threshold again.
  EXPECT_TRUE(c().toucheEspace());
  EXPECT_EQ(b.commencePar("WGOAR"), 1);
  EXPECT_EQ(b.commencePar("WGOR"), 0);
  EXPECT_EQ(b.etat(), eaAttenteResul);
}

TEST_F(Controle, MonocoupObligatoirePourTrenteSecondes) {
  g().ModeSynchro = S_front;  // single shot of the user's choice
  g().monocoup = false;
  c().AfficheReglage();
  EXPECT_TRUE(b.vue.erreurs.empty());
  c().editeDuree("30");
  EXPECT_THAT(b.vue.erreurs, Contains(std::string(texteAcq::monocoupObligatoire)));
  EXPECT_TRUE(g().monocoup);
  EXPECT_TRUE(b.vue.boutons.monocoup);
  // At settings time too.
  b.vue.erreurs.clear();
  g().monocoup = false;
  c().AfficheReglage();
  EXPECT_EQ(b.vue.erreurs, std::vector<std::string>{texteAcq::monocoupObligatoire});
  EXPECT_TRUE(g().monocoup);
  // Unchecking the box is refused as well.
  b.vue.erreurs.clear();
  c().MonocoupCBClick(false);
  EXPECT_EQ(b.vue.erreurs.size(), 1u);
  EXPECT_TRUE(g().monocoup);
  EXPECT_TRUE(b.vue.boutons.monocoup);
  // 20 s is still allowed.
  b.vue.erreurs.clear();
  c().editeDuree("20");
  c().MonocoupCBClick(false);
  EXPECT_TRUE(b.vue.erreurs.empty());
  EXPECT_FALSE(g().monocoup);
}

TEST_F(Controle, RazDemandeConfirmationEnPointParPointSeulement) {
  // Point by point: the question comes, "Non" keeps the points.
  g().ModeAcq = AcqPoint;
  g().NbreAff = 5;
  c().ResetBtnClick(true);
  EXPECT_EQ(b.vue.questions, std::vector<std::string>{texteAcq::suppression});
  EXPECT_EQ(g().NbreAff, 5);
  b.vue.reponse = true;
  c().ResetBtnClick(true);
  EXPECT_EQ(b.vue.questions.size(), 2u);
  EXPECT_EQ(g().NbreAff, 0);

  // Time sweep: no question.
  g().ModeAcq = AcqTemps;
  c().AfficheReglage();
  ASSERT_TRUE(c().toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return termine(); }, 5000));
  b.vue.questions.clear();
  c().ResetBtnClick(true);
  EXPECT_TRUE(b.vue.questions.empty());
  EXPECT_EQ(g().NbreAff, 0);
  EXPECT_FALSE(b.vue.boutons.tavelmorActif);
  EXPECT_TRUE(c().etat().PremiereAcquisition);
}

TEST_F(Controle, StopPendantUnBalayageGardeLesPointsRecus) {
  c().editeDuree("5");
  ASSERT_TRUE(c().toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return g().NbreAff >= 20; }, 5000));
  b.commandes.clear();
  ASSERT_TRUE(b.vue.boutons.stopVisible);
  c().StopBtnClick(true);
  EXPECT_EQ(b.commandes.front(), "WPE");  // the interface stops streaming
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_EQ(c().etatAvail(), eaNone);
  EXPECT_TRUE(g().monocoup);
  const std::int32_t gardes = g().NbreAff;
  EXPECT_GT(gardes, 0);
  EXPECT_LT(gardes, g().nbreInter());
  EXPECT_TRUE(b.vue.boutons.razVisible);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  // Stopped before its end, the sweep shown is short and says so.
  EXPECT_EQ(b.vue.statut[0], texteAcq::incomplete(gardes, g().nbreInter()));
  EXPECT_FALSE(b.timerActif());
  b.horloge.attends(3000);
  EXPECT_EQ(g().NbreAff, gardes);
  // The space bar now resets and re-arms.
  EXPECT_TRUE(c().toucheEspace());
  EXPECT_EQ(g().NbreAff, 0);
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
}

// Nested dialogs: only the outermost resume starts the timer again, and a
// resume without a suspension starts nothing.
TEST_F(Controle, SuspensionsImbriquees) {
  c().AfficheReglage();
  ASSERT_TRUE(b.timerActif());
  c().DebutLectureParametres();
  c().DebutLectureParametres();
  EXPECT_FALSE(b.timerActif());
  c().FinLectureParametres();
  EXPECT_FALSE(b.timerActif());
  const int ticks = b.ticks();
  b.horloge.attends(1000);
  EXPECT_EQ(b.ticks(), ticks);
  c().FinLectureParametres();
  EXPECT_TRUE(b.timerActif());
  ASSERT_TRUE(b.jusqua([&] { return b.ticks() > ticks; }, 1000));

  c().StopBtnClick(true);
  ASSERT_FALSE(b.timerActif());
  c().FinLectureParametres();
  EXPECT_FALSE(b.timerActif());
}

// Holding only the timer (a dialog that changes no setting) gives back the
// state it found.
TEST_F(Controle, RetenirLeTimerRendCeQuIlATrouve) {
  c().AfficheReglage();
  ASSERT_TRUE(b.timerActif());
  const bool actif = c().retientTimer();
  EXPECT_TRUE(actif);
  EXPECT_FALSE(b.timerActif());
  c().reprendTimer(actif);
  EXPECT_TRUE(b.timerActif());
  c().StopBtnClick(true);
  ASSERT_FALSE(b.timerActif());
  const bool arrete = c().retientTimer();
  EXPECT_FALSE(arrete);
  c().reprendTimer(arrete);
  EXPECT_FALSE(b.timerActif());
}

// A finished single-shot sweep on a hardware trigger stays on screen across
// a suspension (a dialog opened and closed): resuming does not arm the next
// sweep over it; "RàZ" does.
TEST_F(Controle, UneSuspensionGardeLeBalayageTermineEnMonocoup) {
  g().ModeSynchro = S_seuil;
  g().monocoup = true;
  g().seuilSynchro = 128;
  c().AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return termine() && b.vue.boutons.razVisible; }, 10000));
  const int lancements = b.commencePar("WGOAR");
  const double v = g().voie(7)->vecteurAff[60];
  for (int k = 0; k < 2; ++k) {
    c().DebutLectureParametres();
    c().FinLectureParametres();
    b.horloge.attends(3000);
    EXPECT_EQ(b.commencePar("WGOAR"), lancements);
    EXPECT_EQ(g().NbreAff, 128);
    EXPECT_EQ(g().voie(7)->vecteurAff[60], v);
    EXPECT_TRUE(b.vue.boutons.razVisible);
    EXPECT_EQ(b.vue.statut[0], texteAcq::terminee);
  }
  c().ResetBtnClick(true);
  EXPECT_EQ(b.commencePar("WGOAR"), lancements + 1);
}

TEST_F(Controle, TempsEcouleEnHeuresDuJour) {
  c().editeDuree("30");
  ASSERT_TRUE(c().toucheEspace());
  EXPECT_TRUE(b.vue.boutons.dureeVisible);  // longer than 10 s
  EXPECT_TRUE(b.vue.boutons.repereVisible);
  ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant >= 2; }, 5000));
  b.etatControle().dureeResulMax = 1e9;
  b.etatControle().DebutAcquisition = b.maintenant() - (86400 + 3725.0) * 1000;
  b.horloge.attends(300);
  EXPECT_EQ(b.vue.duree, "01:02:05");
  b.etatControle().DebutAcquisition = b.maintenant() - 7.6 * 1000;
  b.horloge.attends(260);
  EXPECT_EQ(b.vue.duree, "00:00:08");
}

TEST_F(Controle, FermerPendantUnBalayageLArreteAvantWRESET) {
  c().editeDuree("5");
  ASSERT_TRUE(c().toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant >= 10; }, 5000));
  b.commandes.clear();
  c().arreteAcquisitionEnCours();
  b.liaison.arretInterface();
  const long wpe = b.indexDe("WPE");
  ASSERT_GE(wpe, 0);
  EXPECT_GT(b.indexDe("WRESET"), wpe);
  EXPECT_EQ(b.etat(), eaTerminee);
}

TEST_F(Controle, ChangerUnReglagePendantUnBalayageNeBloquePas) {
  c().editeDuree("10");
  ASSERT_TRUE(c().toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return g().NbreCourant >= 5; }, 5000));
  const double t0 = b.maintenant();
  b.commandes.clear();
  EXPECT_TRUE(c().editeNombre("256"));
  EXPECT_LT(b.maintenant() - t0, 3000);
  EXPECT_EQ(b.commandes.front(), "WPE");
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  EXPECT_EQ(g().nbreInter(), 256);
  ASSERT_TRUE(c().toucheEspace());
  EXPECT_GE(b.commencePar("WPE 2 256 "), 1);
}

TEST_F(Controle, UnMegaHertzEnMonocoup) {
  b.emulateur.etat().entrees[11].signal = sinus(3.0, 1000.0);
  g().ModeAcq = AcqUnMega;
  g().seuilSynchro = 128;
  c().AfficheReglage();
  EXPECT_EQ(g().ModeSynchro, S_seuil);
  EXPECT_TRUE(b.vue.panneaux.unMega);
  EXPECT_FALSE(b.vue.panneaux.voies8a10);
  EXPECT_EQ(b.vue.panneaux.base.frequence, "1 MHz");
  EXPECT_EQ(b.commencePar("WMEGA"), 1);
  ASSERT_TRUE(b.jusqua([&] { return termine(); }, 10000));
  EXPECT_EQ(g().NbreAff, g().nbreInter());
  EXPECT_EQ(b.etat(), eaTerminee);
  EXPECT_TRUE(b.vue.boutons.razVisible);
  EXPECT_FALSE(b.vue.boutons.acquisitionVisible);
  // The space bar acts as "RàZ", which asks outside the time sweep, then a
  // new 1 MHz sweep.
  b.vue.reponse = true;
  EXPECT_TRUE(c().toucheEspace());
  EXPECT_EQ(b.vue.questions.size(), 1u);
  // It starts once the previous stream is over, without blocking the window.
  EXPECT_TRUE(b.jusqua([&] { return b.commencePar("WMEGA") == 2; }, 3000));
}

// The PUX II's library carries neither the 1 MHz values nor the heart
// beats: either mode, loaded from a file, becomes the time sweep, said so,
// and nothing of it is sent.
TEST_F(Controle, SurLaPuxLesModesUnMegaEtCardiaqueDeviennentTemporels) {
  for (TModeAcq m : {AcqUnMega, AcqCardiaque}) {
    SCOPED_TRACE(int(m));
    b.liaison.PuxActif = true;  // no PUX II driver here: only the rule is looked at
    g().ModeAcq = m;
    c().AfficheReglage();
    EXPECT_EQ(g().ModeAcq, AcqTemps);
    EXPECT_EQ(g().voieAbscisse, 1);
    EXPECT_EQ(b.vue.statut[1], texteAcq::modeNonPux);
    EXPECT_EQ(b.commencePar("WMEGA"), 0);
    EXPECT_EQ(b.vue.panneaux.mode, AcqTemps);
    b.liaison.PuxActif = false;
  }
}

TEST_F(Controle, UnMegaHertzSansSignal) {
  b.emulateur.etat().entrees[11].signal = constante(-5);
  g().ModeAcq = AcqUnMega;
  c().AfficheReglage();
  b.horloge.attends(2000);
  EXPECT_EQ(b.vue.statut[1], texteAcq::signalNonTrouve);
  EXPECT_EQ(b.etat(), eaAttenteResul);
  c().StopBtnClick(true);
  EXPECT_NE(b.etat(), eaAttenteResul);
}

TEST_F(Controle, ModesAVenirNeFontPasSemblant) {
  // The optical fork is carried out now: armed with its panel, no
  // "not available" text.
  g().ModeAcq = AcqPivane;
  c().AfficheReglage();
  EXPECT_NE(b.vue.statut[1], texteAcq::nonDisponible);
  EXPECT_TRUE(b.vue.panneaux.fourche);
  EXPECT_FALSE(b.vue.panneaux.balayage);
  EXPECT_FALSE(b.vue.panneaux.declenchement);
  EXPECT_EQ(b.vue.panneaux.base.maxProgression, 256);

  g().ModeAcq = AcqCardiaque;
  c().AfficheReglage();
  EXPECT_NE(b.vue.statut[1], texteAcq::nonDisponible);
  c().EnregistreBtnClick();
  EXPECT_EQ(b.vue.messages, std::vector<int>{messageCardiaque});
  // The posted message starts the recording with its 500 ms ticks and the
  // beat counting.
  c().messageFenetre(messageCardiaque);
  EXPECT_EQ(b.compte("WCIRESUL"), 1);
  EXPECT_EQ(b.etat(), eaAttenteResul);
  EXPECT_TRUE(b.vue.boutons.stopVisible);
  EXPECT_EQ(c().periodeTimer(), 500);
  EXPECT_DOUBLE_EQ(c().etat().dureeResulMax, 2 * g().baseDeTemps->DureeBalayage());
}

}  // namespace

namespace {

// No interface found: the acquisition key and " Acquisition " launch
// nothing; only the detection can bring an interface back.
TEST(ControleSansInterface, AucunBalayageNeDemarre) {
  BancAcquisition b({}, false);
  ASSERT_FALSE(b.liaison.BrixoPresent);
  TcontroleAcquisition& c = *b.controle;
  b.commandes.clear();
  EXPECT_TRUE(c.toucheEspace());  // kept by the window, pressing nothing
  c.EnregistreBtnClick();
  b.horloge.attends(1000);
  EXPECT_NE(b.etat(), eaAttenteResul);
  EXPECT_NE(b.vue.statut[0], texteAcq::attenteValeurs);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  EXPECT_EQ(b.commencePar("WPE"), 0);
  EXPECT_EQ(b.commencePar("WGO"), 0);

  // Settings applied meanwhile arm a hardware trigger without launching it.
  b.graphe.ModeSynchro = S_seuil;
  c.AfficheReglage();
  EXPECT_NE(b.etat(), eaAttenteResul);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
}

}  // namespace

namespace {

struct ControleRebranche : ::testing::Test {
  BancAcquisition b;
  void SetUp() override {
    b.emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.0, 1};
    b.emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 3.0, 0, 2.0};
  }
  // The adapter pulled out and plugged back, then found by the detection.
  void debrancheEtRetrouve() {
    b.emulateur.debrancher();
    b.port.retire(1);
    ASSERT_FALSE(b.liaison.BrixoPresent);
    b.horloge.attends(2000);  // ticks meanwhile do nothing
    b.emulateur.rebrancher();
    b.port.branche(1, b.emulateur);
    ASSERT_TRUE(b.liaison.detecteInterface());
    b.controle->interfaceRetrouvee();
  }
};

TEST_F(ControleRebranche, LeBalayageCoupeFinitAvecLesPointsRecus) {
  TcontroleAcquisition& c = *b.controle;
  c.editeDuree("30");
  ASSERT_TRUE(c.toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreCourant >= 40; }, 5000));
  const double debut = b.etatControle().DebutAcquisition;
  debrancheEtRetrouve();
  const std::int32_t recus = b.graphe.NbreCourant;
  EXPECT_EQ(b.graphe.NbreAff, recus);
  EXPECT_NEAR(b.graphe.voie(6)->vecteurAff[std::size_t(recus - 1)], 2.0, 1e-3);
  EXPECT_EQ(b.vue.statut[1], texteAcq::interrompue);
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  EXPECT_FALSE(b.vue.boutons.stopVisible);
  EXPECT_FALSE(b.vue.boutons.dureeVisible);
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  EXPECT_TRUE(b.vue.boutons.acquisitionActif);
  EXPECT_TRUE(b.vue.boutons.tavelmorActif);
  // Nothing more is counted; a new sweep starts from the space bar.
  b.horloge.attends(1000);
  EXPECT_EQ(b.graphe.NbreAff, recus);
  b.commandes.clear();
  ASSERT_TRUE(c.toucheEspace());
  EXPECT_GE(b.commencePar("WPE "), 1);
  EXPECT_GT(b.etatControle().DebutAcquisition, debut);
}

TEST_F(ControleRebranche, UnSeuilRepetitifRepartAuRetour) {
  b.graphe.ModeSynchro = S_seuil;
  b.graphe.monocoup = false;
  b.controle->AfficheReglage();
  ASSERT_EQ(b.etat(), eaAttenteResul);
  debrancheEtRetrouve();
  // The armed sweep had no value: repeated sweeps go on, armed again.
  EXPECT_EQ(b.etat(), eaAttenteResul);
  EXPECT_GE(b.commencePar("WGOAR"), 2);
  EXPECT_EQ(b.vue.statut[1], texteAcq::interrompue);
  EXPECT_TRUE(b.vue.boutons.stopVisible);
}

TEST_F(ControleRebranche, SansBalayageLesBoutonsReviennent) {
  b.controle->AfficheReglage();
  ASSERT_EQ(b.etat(), eaAttenteSynchro);
  debrancheEtRetrouve();
  EXPECT_EQ(b.etat(), eaAttenteSynchro);
  EXPECT_EQ(b.vue.statut[1], "");
  EXPECT_TRUE(b.vue.boutons.acquisitionVisible);
  EXPECT_TRUE(b.vue.boutons.acquisitionActif);
}

}  // namespace

namespace {

// The 1 MHz mode triggers on the threshold: at the end of its sweep the time
// origin moves to the crossing extrapolated from the first two points.
TEST(ControleUnMega, OrigineDesTempsAuSeuil) {
  BancAcquisition b;
  // Rising through 0 V about 9.5 us after each whole millisecond: the
  // first point seen at or above the threshold lies a little past it.
  b.emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 3.0, -0.179, 1000.0};
  TgrapheVYK& g = b.graphe;
  g.ModeAcq = AcqUnMega;
  g.seuilSynchro = 128;
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.jusqua([&] { return b.etat() == eaTerminee; }, 10000));
  const Tvoie& v = *g.voie(g.voieSynchro());
  const double dt = g.baseDeTemps->Deltat;
  const double v0 = v.vecteurAff[0], v1 = v.vecteurAff[1];
  ASSERT_GT(v1, v0);
  const double correction = dt * v0 / (v1 - v0);
  ASSERT_GT(correction, 0);
  ASSERT_LE(correction, 3 * dt);
  EXPECT_NEAR(g.baseDeTemps->vecteurAff[0], correction, 1e-12);
  EXPECT_NEAR(g.baseDeTemps->vecteurAff[10], 10 * dt + correction, 1e-12);
}

}  // namespace

namespace {

// While a sweep runs, each channel box shows the last value received, the
// computed channel's box included (it follows the inputs it is made of).
TEST(ControleValeursEnCours, ChaqueVoieActiveMontreSaDerniereValeur) {
  BancAcquisition b;
  b.emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 3.0, 0, 0.3};
  b.emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::constante, 0, 1.0, 1};
  TgrapheVYK& g = b.graphe;
  g.voieCalculee->active = true;
  g.voieCalculee->setExpression("V1 * 2 + V2");
  ASSERT_TRUE(g.voieCalculee->active);
  TcontroleAcquisition& c = *b.controle;
  c.editeDuree("20");
  ASSERT_TRUE(c.toucheEspace());
  ASSERT_TRUE(b.jusqua([&] { return g.NbreCourant >= 200; }, 10000));
  // At the next tick, mid-sweep.
  const int avant = b.ticks();
  ASSERT_TRUE(b.jusqua([&] { return b.ticks() > avant; }, 1000));
  ASSERT_EQ(b.etat(), eaAttenteResul);
  const std::size_t n = std::size_t(g.NbreCourant - 1);
  const Tvoie& v1 = *g.voie(6);
  const Tvoie& v2 = *g.voie(7);
  EXPECT_DOUBLE_EQ(v1.valeurAff, v1.ValeurReal(v1.vecteurCourant[n]));
  EXPECT_DOUBLE_EQ(v2.valeurAff, v2.ValeurReal(v2.vecteurCourant[n]));
  EXPECT_NEAR(g.voieCalculee->valeurAff, v1.valeurAff * 2 + v2.valeurAff, 1e-9);
}

}  // namespace

namespace {

TEST(ControleMonocoup, ProposeSelonLeDeclenchement) {
  BancAcquisition b;
  TcontroleAcquisition& c = *b.controle;
  c.AfficheReglage();  // keyboard start by default
  EXPECT_FALSE(b.vue.panneaux.monocoupVisible);
  for (TModeSynchro m : {S_front, S_relaxe, S_seuil}) {
    b.graphe.ModeSynchro = m;
    c.AfficheReglage();
    EXPECT_EQ(b.vue.panneaux.monocoupVisible, m != S_seuil || b.liaison.SynchroMonocoupPermis)
        << int(m);
    c.StopBtnClick(false);
  }
  for (TModeSynchro m : {S_clavier, S_nerf, s_bouge, s_brulon, s_sodar}) {
    b.graphe.ModeSynchro = m;
    c.AfficheReglage();
    EXPECT_FALSE(b.vue.panneaux.monocoupVisible) << int(m);
  }
  // Outside the sweep modes the trigger group, and the box, are hidden.
  b.graphe.ModeSynchro = S_front;
  b.graphe.ModeAcq = AcqPoint;
  c.AfficheReglage();
  EXPECT_FALSE(b.vue.panneaux.monocoupVisible);
}

}  // namespace

namespace {

// The real exports writing backups into a scratch folder, counting the
// attempts the state machine makes.
struct SauvegardesComptees : IsauvegardeAutomatique {
  explicit SauvegardesComptees(TechangeDonnees& e) : echange(e) {}
  bool sauvegardeAutomatique(double debutMs, std::string& erreur) override {
    ++essais;
    return echange.sauvegardeAutomatique(debutMs, erreur);
  }
  TechangeDonnees& echange;
  int essais = 0;
};

struct SauvegardeAutomatique : ::testing::Test {
  BancAcquisition b;
  TechangeDonnees echange{b.graphe, b.horloge};
  SauvegardesComptees sauvegardes{echange};
  std::filesystem::path dossier;
  void SetUp() override {
    char modele[] = "/tmp/vyk2-sauvegarde-XXXXXX";
    ASSERT_NE(::mkdtemp(modele), nullptr);
    dossier = modele;
    echange.infos.repertoireDonnees = dossier.string() + "/";
    // The bench's own control lets go of the link before this one takes it.
    b.controle.reset();
    b.controle = std::make_unique<TcontroleAcquisition>(b.graphe, b.liaison, b.horloge, b.vue,
                                                        b.minuterieNeuve(), &sauvegardes);
    b.emulateur.etat().entrees[10].signal = constante(2.0);
    b.emulateur.etat().entrees[11].signal = constante(-1.0);
  }
  void TearDown() override { std::filesystem::remove_all(dossier); }
  std::vector<std::string> fichiers() const {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dossier))
      n.push_back(e.path().filename());
    return n;
  }
  // A 40-minute sweep of 128 points (one every 18.75 s), run for `secondes`.
  void enregistre(double secondes) {
    b.controle->AfficheReglage();
    ASSERT_TRUE(b.controle->editeDuree("2400"));
    ASSERT_TRUE(b.controle->editeNombre("128"));
    ASSERT_TRUE(b.controle->toucheEspace());
    const double fin = b.maintenant() + secondes * 1000;
    b.jusqua([&] { return b.maintenant() >= fin; }, secondes * 1000 + 1000);
  }
};

TEST_F(SauvegardeAutomatique, ALongRecordingIsBackedUpEveryTenMinutes) {
  enregistre(1300);
  // At 600 s and 1200 s of the recording: two files, even within one minute
  // of the wall clock.
  EXPECT_EQ(sauvegardes.essais, 2);
  const std::vector<std::string> f = fichiers();
  ASSERT_EQ(f.size(), 2u);
  std::vector<int> points;
  for (const std::string& n : f) {
    EXPECT_EQ(n.rfind("VYK2_", 0), 0u) << n;
    std::ifstream lu(dossier / n, std::ios::binary);
    std::ostringstream o;
    o << lu.rdbuf();
    const std::string t = o.str();
    EXPECT_EQ(t.rfind("QUIRINEL TAVELMOR WINDOWS 1.0\r\n", 0), 0u);
    const std::size_t p = t.find("\r\n&");
    ASSERT_NE(p, std::string::npos);
    points.push_back(std::atoi(t.c_str() + p + 3));
    EXPECT_NE(t.find(" VALEUR VAR\r\n", p), std::string::npos);
  }
  // What was recorded by each: some 32 points (600 s at 18.75 s), then 64.
  std::sort(points.begin(), points.end());
  EXPECT_NEAR(points[0], 32, 2);
  EXPECT_NEAR(points[1], 64, 2);
  EXPECT_EQ(b.vue.statut[1], "");
}

TEST_F(SauvegardeAutomatique, AFailedBackupIsToldOnceAndStopsTheBackups) {
  std::ofstream((dossier / "fichier").string()) << "x";
  echange.infos.repertoireDonnees = (dossier / "fichier").string() + "/";
  enregistre(1900);
  EXPECT_EQ(sauvegardes.essais, 1);
  EXPECT_EQ(b.vue.statut[1].rfind(texteAcq::sauvegardeArretee, 0), 0u) << b.vue.statut[1];
  EXPECT_GT(b.vue.statut[1].size(), std::string(texteAcq::sauvegardeArretee).size());
  EXPECT_EQ(fichiers(), std::vector<std::string>{"fichier"});
}

TEST_F(SauvegardeAutomatique, ShortRecordingsAreNotBackedUp) {
  b.controle->AfficheReglage();
  // 500 s: under ten minutes, whatever the time since the last backup.
  ASSERT_TRUE(b.controle->editeDuree("500"));
  ASSERT_TRUE(b.controle->toucheEspace());
  const double fin = b.maintenant() + 1300 * 1000;
  b.jusqua([&] { return b.maintenant() >= fin; }, 1301 * 1000);
  EXPECT_EQ(sauvegardes.essais, 0);
  EXPECT_TRUE(fichiers().empty());
}

}  // namespace
