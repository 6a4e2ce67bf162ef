// DB15 recognition in the live poll, in simulated time against the
// simulated interface: its "WRECO" reports the sensor codes a test plugs.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "banc_acquisition.h"
#include "core/acquisition/reconnaissance/etalonnage_potars.h"
#include "core/acquisition/reconnaissance/reconnaissance.h"
#include "core/channels/etalonnage/etalonnage.h"
#include "core/channels/model/capteur.h"
#include "core/numbers/nombres.h"
#include "sim/emulator/signal.h"

namespace {

sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }

struct Reconnaissance : ::testing::Test {
  BancAcquisition b;
  std::vector<std::string> messages;
  TgrapheVYK& g() { return b.graphe; }

  void SetUp() override {
    recreeCapteursAuto();
    ASSERT_TRUE(b.liaison.BrixoPresent);
    ASSERT_TRUE(b.liaison.avecReconnaissance);
    b.emulateur.etat().entrees[10].signal = constante(2.0);
    b.emulateur.etat().entrees[11].signal = constante(-1.0);
    b.controle->reconnaissance().message = [this](const std::string& m) { messages.push_back(m); };
    // A pH probe: 14 at 0 V, falling 3.5 per volt.
    TCapteurAuto& ph = *capteurAuto(7);
    ph.nomC[0] = "pH";
    ph.nomUniteC[0] = "";
    ph.signifC[0] = "acidit\u00e9";
    ph.titreC[0] = "pH-m\u00e8tre";
    ph.OffsetC[0] = 14;
    ph.UnVoltC[0] = -3.5;
    ph.MiniAff[0] = 0;
    ph.MaxiAff[0] = 14;
    ph.EtalonnageFait = true;
    b.controle->AfficheReglage();
  }
  void TearDown() override { recreeCapteursAuto(); }

  void branche(int connecteur, int code) {
    b.emulateur.etat().capteursDB15[std::size_t(connecteur)] = std::uint8_t(code);
  }
  // The slot of 6..10 bound to the sensor code on the input, or 0.
  int slotLie(int code, int entree) {
    for (int s = 6; s <= 10; ++s) {
      const Tvoie* v = g().voie(s);
      if (v->active && v->indexCapteurAuto == code && v->FnumBrixo == entree) return s;
    }
    return 0;
  }
};

TEST_F(Reconnaissance, CapteurBrancheLieAuProchainReleveEtDebrancheLibere) {
  // One poll without a sensor: nothing changes.
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WRECO") >= 1; }));
  EXPECT_EQ(slotLie(7, 10), 0);

  branche(0, 7);
  const int avant = b.compte("WRECO");
  ASSERT_TRUE(b.jusqua([&] { return slotLie(7, 10) != 0; }));
  // Bound by the very next query.
  EXPECT_EQ(b.compte("WRECO"), avant + 1);
  const Tvoie& v = *g().voie(slotLie(7, 10));
  EXPECT_EQ(v.nom, "pH");
  EXPECT_EQ(v.signif, "acidit\u00e9");
  EXPECT_EQ(v.Offset, 14);
  EXPECT_EQ(v.UnVolt, -3.5);
  EXPECT_FALSE(v.AvecCapteur);
  EXPECT_NEAR(v.ValeurCourante, 7, 0.01);
  EXPECT_EQ(b.compte("WRPOTAR 0"), 1);
  EXPECT_TRUE(messages.empty());
  // Only one channel reads input 10.
  int lecteurs = 0;
  for (int s = 6; s <= 10; ++s) lecteurs += g().voie(s)->active && g().voie(s)->FnumBrixo == 10;
  EXPECT_EQ(lecteurs, 1);

  // While it stays plugged its value follows the query, not "WEA 10".
  b.emulateur.etat().entrees[10].signal = constante(1.0);
  const int wea = b.compte("WEA 10");
  ASSERT_TRUE(b.jusqua([&] { return std::fabs(g().voie(slotLie(7, 10))->valeurAff - 10.5) < 0.01; }));
  EXPECT_EQ(b.compte("WEA 10"), wea);
  // A sensor without potentiometers has them read back after 15 polls, once.
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WRECO") > avant + 20; }));
  EXPECT_EQ(b.compte("WRPOTAR 0"), 2);

  const int s = slotLie(7, 10);
  branche(0, 0);
  ASSERT_TRUE(b.jusqua([&] { return !g().voie(s)->active; }));
  const Tvoie& l = *g().voie(s);
  EXPECT_EQ(l.indexCapteurAuto, 0);
  EXPECT_EQ(l.nomUnite(), "V");
  EXPECT_EQ(l.Fmini, -10);
  EXPECT_EQ(l.Fmaxi, 10);
  EXPECT_EQ(l.nom, "V" + std::to_string(s - 6));
  EXPECT_TRUE(l.signif.empty());
  // Released, its input is polled again as a plain input once reactivated,
  // and the control went on polling.
  const int reco = b.compte("WRECO");
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WRECO") > reco + 2; }));
}

TEST_F(Reconnaissance, PotarAZeroDemandeLEtalonnageAChaqueBranchement) {
  TCapteurAuto& c = *capteurAuto(8);
  c.PotarActif[2] = true;
  c.ValeurPotar[2] = 0;
  c.PotarActif[3] = true;
  c.ValeurPotar[3] = 600;
  c.EtalonnageFait = true;
  branche(1, 8);
  ASSERT_TRUE(b.jusqua([&] { return slotLie(8, 11) != 0; }));
  EXPECT_THAT(messages, ::testing::ElementsAre("Etalonnez votre capteur"));
  EXPECT_EQ(b.compte("WEPOTAR 1 3 600"), 1);
  EXPECT_EQ(b.compte("WMPOTAR 1 3"), 1);
  EXPECT_EQ(b.commencePar("WEPOTAR 1 2"), 0);
  // Later polls only refresh the value.
  const int reco = b.compte("WRECO");
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WRECO") > reco + 5; }));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(b.compte("WEPOTAR 1 3 600"), 1);

  branche(1, 0);
  ASSERT_TRUE(b.jusqua([&] { return slotLie(8, 11) == 0; }));
  branche(1, 8);
  ASSERT_TRUE(b.jusqua([&] { return slotLie(8, 11) != 0; }));
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(b.compte("WEPOTAR 1 3 600"), 2);
}

// The oxygen probe plugged in opens its calibration; when that fails the
// channel shows no concentration at all (its readings are none before the
// gain is set) rather than a made-up one, on the live values and in a
// sweep, until a calibration succeeds.
TEST_F(Reconnaissance, OxymetreNonEtalonneNeDonneAucuneValeur) {
  b.emulateur.etat().conditionneurDB15[0] = true;
  b.emulateur.etat().entrees[10].signal = constante(-2.0);
  TCapteurAuto& o = *capteurAuto(20);
  o.nomC = {"cO2", "cO2", ""};
  o.nomUniteC = {"mg/L", "mg/L", ""};
  o.UnVoltC = {1.5, 1.5, 0};
  o.MiniAff = {0, 0, 0};
  o.MaxiAff = {15, 15, 0};
  o.PotarActif[3] = true;
  o.ValeurPotar[3] = 512;
  o.EtalonnageFait = false;
  bool ouverte = false;
  b.controle->reconnaissance().etalonneOxymetre = [&](Tvoie&) { ouverte = true; };  // abandoned
  branche(0, 20);
  ASSERT_TRUE(b.jusqua([&] { return slotLie(20, 10) != 0; }));
  EXPECT_TRUE(ouverte);
  Tvoie& v = *g().voie(slotLie(20, 10));
  EXPECT_EQ(v.nom, "cO2");
  const int reco = b.compte("WRECO");
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WRECO") > reco + 2; }));
  EXPECT_EQ(v.ValeurCourante, valeurAbsente);
  EXPECT_EQ(v.valeurAff, valeurAbsente);
  EXPECT_EQ(v.ValeurReal(-6554), valeurAbsente);  // -2 V
  // Calibrated: values again.
  o.EtalonnageFait = true;
  ASSERT_TRUE(b.jusqua([&] { return v.ValeurCourante != valeurAbsente; }));
  EXPECT_NEAR(v.ValeurReal(6554), 3.0, 0.01);
}

TEST_F(Reconnaissance, CodeAuDelaDe22Ignore) {
  branche(1, 23);
  const int reco = b.compte("WRECO");
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WRECO") > reco + 3; }));
  EXPECT_EQ(slotLie(23, 11), 0);
  EXPECT_FALSE(b.controle->reconnaissance().capteurPresent(11));
  // Input 11 keeps being read as a plain input.
  const int wea = b.compte("WEA 11");
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WEA 11") > wea; }));
}

TEST_F(Reconnaissance, DeclencheurPuisCapteurAnalogiqueAuMemeEndroit) {
  branche(1, 1);
  ASSERT_TRUE(b.jusqua([&] { return g().ModeSynchro == S_front; }));
  EXPECT_EQ(g().FrontSynchro, '1');
  EXPECT_EQ(g().ModeAcq, AcqTemps);
  EXPECT_EQ(g().nbreInter(), 1000);
  EXPECT_TRUE(b.controle->reconnaissance().capteurPresent(11));
  // The sweep now waits for the edge; no live poll meanwhile.
  EXPECT_EQ(b.etat(), eaAttenteResul);
  const int potars = b.compte("WRPOTAR 1");
  EXPECT_EQ(potars, 1);

  // Stopped, the analog sensor plugged in its place is bound by "Recon.";
  // the trigger sensor, already set up, is not set up again.
  branche(1, 7);
  b.controle->StopBtnClick();
  b.controle->ReconBtnClick();
  EXPECT_NE(slotLie(7, 11), 0);
  branche(1, 1);
  b.controle->StopBtnClick();
  // Still the trigger on this input: only the analog channel is released.
  EXPECT_TRUE(b.controle->reconnaissance().reconnait());
  EXPECT_EQ(slotLie(7, 11), 0);
  EXPECT_EQ(b.compte("WRPOTAR 1"), 2);
}

TEST_F(Reconnaissance, BoutonRecon) {
  branche(0, 7);
  b.controle->ReconBtnClick();
  EXPECT_NE(slotLie(7, 10), 0);
  EXPECT_TRUE(b.controle->reconnaissance().capteurPresent(10));
  EXPECT_FALSE(b.controle->reconnaissance().capteurPresent(11));
}

// The sensors that set up a whole experiment rather than a channel, each
// through one recognition pass.
TEST_F(Reconnaissance, UltrasonsNerfEtFourche) {
  b.controle->DebutLectureParametres();  // the passes are the test's own
  Treconnaissance& r = b.controle->reconnaissance();

  branche(1, 11);  // ultrasound on input 11
  EXPECT_TRUE(r.reconnait());
  EXPECT_EQ(g().ModeAcq, AcqClavier);
  EXPECT_EQ(g().voieAbscisse, 3);
  const Tvoie& dt = *g().voie(12);
  EXPECT_TRUE(dt.active);
  EXPECT_EQ(dt.FnumBrixo, 11);
  EXPECT_EQ(dt.nom, "dt");
  EXPECT_EQ(dt.Fmaxi, 0.02);
  EXPECT_EQ(g().voie(3)->nom, "d");
  EXPECT_TRUE(g().voie(3)->active);
  EXPECT_FALSE(r.reconnait());  // set up already: nothing changes

  branche(1, 0);
  branche(0, 13);  // nerve stimulation on input 10
  EXPECT_TRUE(r.reconnait());
  EXPECT_EQ(g().ModeSynchro, S_nerf);
  EXPECT_EQ(g().ModeAcq, AcqTemps);
  EXPECT_TRUE(g().courbesSeparees);
  EXPECT_NE(slotLie(13, 10), 0);

  branche(0, 15);  // the optical fork replaces it
  EXPECT_TRUE(r.reconnait());
  EXPECT_EQ(g().ModeAcq, AcqPivane);
  EXPECT_EQ(g().voieAbscisse, 1);
  EXPECT_EQ(slotLie(13, 10), 0);
  for (int s = 2; s <= 12; ++s) EXPECT_EQ(g().voie(s) ? g().voie(s)->active : false, s == 4) << s;
  EXPECT_EQ(g().voie(4)->FnumBrixo, 10);

  branche(0, 0);  // unplugged: back to time sweeps
  EXPECT_TRUE(r.reconnait());
  EXPECT_EQ(g().ModeAcq, AcqTemps);
  EXPECT_FALSE(r.capteurPresent(10));
}

// The automatic calibration against the simulated sensor, whose offset and
// gain potentiometers really condition its signal (input at 1 V).
struct EtalonnageAuto : Reconnaissance {
  void SetUp() override {
    Reconnaissance::SetUp();
    b.emulateur.etat().entrees[10].signal = constante(1.0);
    b.emulateur.etat().conditionneurDB15[0] = true;
    TCapteurAuto& c = *capteurAuto(7);
    c.OffsetC[0] = 0;
    c.UnVoltC[0] = 1;  // reads volts
    c.MiniAff[0] = -10;
    c.MaxiAff[0] = 10;
    c.PotarActif[2] = c.PotarActif[3] = true;
    c.ValeurPotar[2] = c.ValeurPotar[3] = 512;
    branche(0, 7);
    ASSERT_TRUE(b.jusqua([&] { return slotLie(7, 10) != 0; }));
    // The dialog pauses the settings while it runs.
    b.controle->DebutLectureParametres();
  }
  Tvoie& voie() { return *g().voie(slotLie(7, 10)); }
};

TEST_F(EtalonnageAuto, ConvergeVersLOffsetEtLeGainDuCapteurSimule) {
  TCapteurAuto& c = *capteurAuto(7);
  c.codeUniteC = 0;
  // 1.5 V wanted: offset 1 + (p - 512) x 4/1024 = 1.5 at p = 640.
  c.ValeurAttendue[2] = 1.5;
  TetalonnagePotars e(b.liaison, b.horloge, voie(), c);
  const int memorisations = b.compte("WMPOTAR 0 2");
  int etapes = 0;
  const TresultatPotar o = e.etalonne(2, [&](int) { ++etapes; });
  EXPECT_FALSE(o.butee);
  EXPECT_LE(std::abs(o.reglage - 640), 1) << o.reglage;
  EXPECT_EQ(c.ValeurPotar[2], o.reglage);
  EXPECT_EQ(o.libelle, libelleEtalonnageEffectue);
  EXPECT_EQ(b.compte("WMPOTAR 0 2"), memorisations + 1);
  EXPECT_EQ(b.emulateur.etat().potarsMemorises['0'][2], o.reglage);
  // Corrected in software so that the reading gives exactly 1.5.
  EXPECT_NEAR(voie().Offset + voie().UnVolt * 1.5, 1.5, 0.01);

  // Then 2 V wanted through the gain: about 1.5 x p / 512 = 2 at p = 682.7,
  // exactly with the offset the first bisection left.
  c.ValeurAttendue[3] = 2.0;
  const double decale = 1 + (o.reglage - 512) * 4.0 / 1024.0;
  const TresultatPotar gain = e.etalonne(3);
  EXPECT_FALSE(gain.butee);
  EXPECT_LE(std::abs(gain.reglage - 2.0 * 512 / decale), 1.0) << gain.reglage;
  EXPECT_TRUE(c.EtalonnageFait);
  EXPECT_LE(etapes, 11);
}

TEST_F(EtalonnageAuto, GainAuDelaDe1023EtalonnageLogiciel) {
  TCapteurAuto& c = *capteurAuto(7);
  // 5 V from 1 V would need a gain setting of 2560.
  c.ValeurAttendue[3] = 5.0;
  c.ValeurPotar[3] = 600;
  const std::string wepotar = "WEPOTAR 0 3 600";
  const int avant = b.compte(wepotar);
  TetalonnagePotars e(b.liaison, b.horloge, voie(), c);
  const TresultatPotar r = e.etalonne(3);
  EXPECT_TRUE(r.butee);
  EXPECT_EQ(r.libelle, libelleEtalonnageLogiciel);
  EXPECT_EQ(c.ValeurPotar[3], 600);
  // The stored setting is sent back (after the trial of it) and memorised.
  EXPECT_EQ(b.compte(wepotar), avant + 2);
  EXPECT_EQ(b.emulateur.etat().potarsMemorises['0'][3], 600);
  // At 600 the input reads 1 x 600/512 V; the slope makes that read 5.
  EXPECT_NEAR(voie().UnVolt, 5.0 / (600.0 / 512.0), 0.01);
}

// The interface pulled out in the middle of the search: the calibration
// ends at once with its failure label and keeps what was stored.
TEST_F(EtalonnageAuto, InterfaceRetireePendantLaRecherche) {
  TCapteurAuto& c = *capteurAuto(7);
  c.ValeurAttendue[2] = 1.5;
  const double offset = voie().Offset;
  TetalonnagePotars e(b.liaison, b.horloge, voie(), c);
  int etapes = 0;
  const double debut = b.maintenant();
  const TresultatPotar r = e.etalonne(2, [&](int) {
    if (++etapes == 3) b.port.retire(1);
  });
  EXPECT_EQ(r.libelle, libelleEtalonnageImpossible);
  EXPECT_EQ(c.ValeurPotar[2], 512);
  EXPECT_EQ(voie().Offset, offset);
  EXPECT_LT(b.maintenant() - debut, 20000);
}

}  // namespace

namespace {

// Recognition switched off in the options: each measured channel loses its
// sensor code there, and from the next set-up on the channel is a plain
// input, read with "WEA" in volts and never bound again.
TEST_F(Reconnaissance, ArreteeLaVoieLieeRedevientSimple) {
  branche(0, 7);
  ASSERT_TRUE(b.jusqua([&] { return slotLie(7, 10) != 0; }));
  const int s = slotLie(7, 10);
  b.controle->DebutLectureParametres();
  b.liaison.avecReconnaissance = false;
  for (int i = 6; i <= 10; ++i) g().voie(i)->indexCapteurAuto = 0;
  b.controle->AfficheReglage();
  const int reco = b.compte("WRECO"), wea = b.compte("WEA 10");
  b.emulateur.etat().entrees[10].signal = constante(1.0);
  ASSERT_TRUE(b.jusqua([&] { return b.compte("WEA 10") > wea + 3; }));
  EXPECT_EQ(b.compte("WRECO"), reco);
  const Tvoie& v = *g().voie(s);
  EXPECT_TRUE(v.active);
  EXPECT_EQ(v.indexCapteurAuto, 0);
  EXPECT_NEAR(v.valeurAff, 1.0, 0.01);  // volts, not the probe's 10.5 pH
  EXPECT_EQ(slotLie(7, 10), 0);
}

}  // namespace
