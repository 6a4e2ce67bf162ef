// The oxygen probe's calibration in air, in simulated time against the
// simulated interface: its probe reads the input's signal as concentration
// through the gain potentiometer, and a fixed voltage as temperature when
// its output is switched to 255.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "banc_acquisition.h"
#include "core/acquisition/reconnaissance/etalonnage_oxymetre.h"
#include "core/channels/model/capteur.h"
#include "sim/emulator/signal.h"

namespace {

sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }

struct EtalonnageOxymetre : ::testing::Test {
  BancAcquisition b;
  std::vector<std::string> statuts, erreurs;

  void SetUp() override {
    recreeCapteursAuto();
    b.emulateur.etat().capteursDB15[0] = 20;
    b.emulateur.etat().conditionneurDB15[0] = true;
    b.emulateur.etat().oxymetres[0].presente = true;
    TCapteurAuto& c = *capteurAuto(20);
    c.OffsetC[0] = 0;
    c.UnVoltC[0] = 1.5;
    c.codeUniteC = 1;
    Tvoie& v = voie();
    v.FnumBrixo = 10;
    v.indexCapteurAuto = 20;
    v.active = true;
    // The dialog pauses the settings while it runs.
    b.controle->DebutLectureParametres();
  }
  void TearDown() override { recreeCapteursAuto(); }
  Tvoie& voie() { return *b.graphe.voie(6); }
  // The procedure as the dialog holds it (its end puts back what it did not finish).
  std::unique_ptr<TetalonnageOxymetre> procedure() {
    auto e = std::make_unique<TetalonnageOxymetre>(b.liaison, b.horloge, voie(), *capteurAuto(20), oxymetre());
    e->statut = [this](const std::string& s) { statuts.push_back(s); };
    e->erreur = [this](const std::string& s) { erreurs.push_back(s); };
    return e;
  }
};

TEST_F(EtalonnageOxymetre, GainRegleSurLaSaturationALaTemperatureLue) {
  b.emulateur.etat().entrees[10].signal = constante(4.0);
  auto p_ = procedure();
  TetalonnageOxymetre& e = *p_;
  EXPECT_EQ(capteurAuto(20)->codeUniteC, 0);
  EXPECT_FALSE(capteurAuto(20)->EtalonnageFait);
  const double debut = b.maintenant();
  ASSERT_TRUE(e.lance());
  EXPECT_TRUE(erreurs.empty());
  EXPECT_EQ(statuts, (std::vector<std::string>{"Attente de stabilisation en concentration (<15 s)",
                                               "Attente de stabilisation en température (5 s)",
                                               "Attente de repolarisation (10 s)",
                                               "Etalonnage du gain en cours"}));
  // Probe at 2.8444 V: 20 °C; in air there 9.07 mg/L, less the water
  // vapour's 23.4 hPa of the 1013: 8.86 mg/L.
  EXPECT_NEAR(e.temperature(), 20, 0.05);
  EXPECT_NEAR(oxymetre().cRef, 8.86, 0.01);
  // 4 V x p / 512 reaches the expected code near p = 776.
  const double voltsAttendus = e.attendu() * 20.0 / 65536.0;
  const int p = capteurAuto(20)->ValeurPotar[3];
  EXPECT_LE(std::abs(p - voltsAttendus / 4.0 * 512), 1.0) << p;
  EXPECT_EQ(b.emulateur.etat().potarsMemorises['0'][3], p);
  EXPECT_TRUE(capteurAuto(20)->EtalonnageFait);
  EXPECT_NEAR(voie().UnVolt, capteurAuto(20)->UnVoltC[1], 1e-12);
  EXPECT_NEAR(capteurAuto(20)->UnVoltC[1], 1.5 * 21 / oxymetre().cRef, 0.05);
  // The probe was switched to temperature, then back to concentration.
  EXPECT_EQ(b.compte("WDAC 0 255"), 1);
  EXPECT_EQ(b.compte("WDAC 0 0"), 2);
  // At least the three waits: 1 s, 5 s, 10 s.
  EXPECT_GE(b.maintenant() - debut, 16000);
}

TEST_F(EtalonnageOxymetre, GainEnSaturationRemisA512) {
  b.emulateur.etat().entrees[10].signal = constante(1.0);  // would need p > 3000
  auto p_ = procedure();
  TetalonnageOxymetre& e = *p_;
  EXPECT_FALSE(e.lance());
  EXPECT_EQ(erreurs, std::vector<std::string>{msgGainSature});
  EXPECT_EQ(b.compte("WEPOTAR 0 3 512"), 2);  // the first middle, then the reset
  EXPECT_EQ(b.compte("WMPOTAR 0 3"), 1);
  EXPECT_FALSE(capteurAuto(20)->EtalonnageFait);
}

TEST_F(EtalonnageOxymetre, TemperatureIlisiblePrise20Degres) {
  b.emulateur.etat().entrees[10].signal = constante(4.0);
  b.emulateur.etat().oxymetres[0].voltsTemperature = 1.0;  // beyond the probe's curve
  auto p_ = procedure();
  TetalonnageOxymetre& e = *p_;
  EXPECT_TRUE(e.lance());
  EXPECT_EQ(erreurs, std::vector<std::string>{msgTemperatureImpossible});
  EXPECT_EQ(e.temperature(), 20);
}

TEST_F(EtalonnageOxymetre, AbandonPendantUneAttente) {
  b.emulateur.etat().entrees[10].signal = constante(4.0);
  auto p_ = procedure();
  TetalonnageOxymetre& e = *p_;
  const double debut = b.maintenant();
  b.horloge.pendantPompe = [&] {
    if (b.maintenant() - debut > 3000) e.abandonne();
  };
  EXPECT_FALSE(e.lance());
  b.horloge.pendantPompe = nullptr;
  EXPECT_FALSE(e.enCours());
  EXPECT_LT(b.maintenant() - debut, 9000);  // cut within the 5 s temperature wait
  EXPECT_FALSE(capteurAuto(20)->EtalonnageFait);
  EXPECT_EQ(b.commencePar("WEPOTAR"), 0);
}

// A probe calibrated before, a new calibration abandoned during the gain
// search, or the dialog closed without one: the probe is as it was, its gain
// back where it was, still calibrated, the channel's slope unchanged.
TEST_F(EtalonnageOxymetre, UnEchecLaisseLaSondeCommeElleEtait) {
  b.emulateur.etat().entrees[10].signal = constante(4.0);
  TCapteurAuto& c = *capteurAuto(20);
  c.EtalonnageFait = true;
  c.ValeurPotar[3] = 700;
  voie().UnVolt = 3.2;
  {
    auto p_ = procedure();
    TetalonnageOxymetre& e = *p_;
    b.horloge.pendantPompe = [&] {
      if (b.commencePar("WEPOTAR 0 3") >= 3) e.abandonne();
    };
    EXPECT_FALSE(e.lance());
    b.horloge.pendantPompe = nullptr;
  }
  EXPECT_TRUE(c.EtalonnageFait);
  EXPECT_EQ(c.ValeurPotar[3], 700);
  EXPECT_EQ(b.emulateur.etat().potarsMemorises['0'][3], 700);
  EXPECT_EQ(b.emulateur.etat().potars['0'][3], 700);
  EXPECT_DOUBLE_EQ(voie().UnVolt, 3.2);
  // Opened and closed without a calibration: as it was too.
  { auto p_ = procedure(); }
  EXPECT_TRUE(c.EtalonnageFait);
}

TEST_F(EtalonnageOxymetre, InterfaceRetireeFinitCommeAbandonne) {
  b.emulateur.etat().entrees[10].signal = constante(4.0);
  auto p_ = procedure();
  TetalonnageOxymetre& e = *p_;
  const double debut = b.maintenant();
  b.horloge.pendantPompe = [&] {
    if (b.maintenant() - debut > 2000) b.port.retire(1);
  };
  EXPECT_FALSE(e.lance());
  b.horloge.pendantPompe = nullptr;
  EXPECT_FALSE(capteurAuto(20)->EtalonnageFait);
  EXPECT_LT(b.maintenant() - debut, 10000);
}

}  // namespace
