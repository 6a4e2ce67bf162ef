// Triggers of the simulated interface beyond the plain edge and threshold:
// the threshold signal types, the stimulation pulses on a wired output, the
// clap and sodar launches, and the movement of a polled input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/emulator/emulateur.h"
#include "sim/emulator/signal.h"

namespace {

using sim::Emulateur;
using sim::Forme;
using sim::ModeleSignal;

class Declenchements : public ::testing::Test {
 protected:
  Declenchements() {
    emu.setJournal([this](double, const std::string& l) { journal.push_back(l); });
  }
  void envoie(const std::string& s, double t) {
    emu.recoit(reinterpret_cast<const std::uint8_t*>(s.data()), s.size(), t);
  }
  std::vector<std::int16_t> valeurs(double t) {
    std::string r;
    std::uint8_t buf[512];
    for (std::size_t n; (n = emu.emet(buf, sizeof buf, t)) > 0;) r.append(reinterpret_cast<char*>(buf), n);
    std::vector<std::int16_t> v;
    for (std::size_t i = 0; i + 1 < r.size(); i += 2)
      v.push_back(std::int16_t(std::uint8_t(r[i]) | std::uint8_t(r[i + 1]) << 8));
    return v;
  }
  Emulateur emu;
  std::vector<std::string> journal;
};

// Input 11 rises through 0 V at 1000, 2000, ... ms (a 1 Hz sine).
TEST_F(Declenchements, TypesDeSignalDuSeuil) {
  emu.etat().entrees[11].signal = ModeleSignal{Forme::sinus, 4, 0, 1};
  struct Cas {
    const char* lancement;
    double attendu;
  };
  // Launched at 300 ms: "rapide" and a firmware without the digit take the
  // first crossing; "répétitif" spends it on its test and takes the next.
  for (const Cas& c : {Cas{"WGOAR 128 M 1", 1000}, Cas{"WGOAR 128 M", 1000},
                       Cas{"WGOAR 128 M 0", 2000}, Cas{"WAPREAC 3 128 M", 1000}}) {
    SCOPED_TRACE(c.lancement);
    envoie(std::string("WPE 1 5 1000 1 11\r") + c.lancement + "\r", 300);
    EXPECT_NEAR(emu.prochaineEmission(), c.attendu, 1.0 + 1e-9);
    envoie("WPE\r", 300);
  }
  // A digit out of range is not a launch.
  envoie("WPE 1 5 1000 1 11\rWGOAR 128 M 7\r", 300);
  EXPECT_TRUE(std::isinf(emu.prochaineEmission()));
}

TEST_F(Declenchements, LeTypeLentIgnoreLesPicsDeBruit) {
  // Input 11 wired to SA1, at -5 V at rest; a stimulation pulse of 64 us
  // (two 32 us units) at +5 V at 196 ms makes a spike through the 0 V
  // threshold, and a movement of +10 V from 300 ms on a real crossing.
  emu.etat().bouclages[11] = 1;
  emu.etat().sortiesAnalogiques[1] = 0;
  emu.etat().mouvement = sim::Mouvement{11, 300, 10, 0.0};
  envoie("WPE 1 5 10 1 11\r", 0);  // 10 us sampling
  auto lance = [&](const char* ligne) {
    envoie("WPE 1 5 10 1 11\r", 100);
    emu.etat().stimulation = {true, 1, 255, 1, 2, 100, 3000, 0.032, 100};
    envoie(ligne, 100);
    return emu.prochaineEmission();
  };
  EXPECT_NEAR(lance("WGOAR 128 M 1\r"), 196, 0.011);
  EXPECT_NEAR(lance("WGOAR 128 M 2\r"), 300, 0.011);
}

TEST_F(Declenchements, StimulationSurUneSortieRebouclee) {
  emu.etat().bouclages[3] = 0;  // EA3 wired to SA0
  envoie("WDAC 0 51\r", 0);     // 1 V at rest
  // 100 points of 0.1 ms; 2 pulses at 5 V (code 255) of 2 units of 0.512 ms
  // every 10 units, the first 2 units after the launch: high on
  // [1.024, 2.048) and [6.144, 7.168) ms.
  envoie("WPE 1 100 100 1 3\rWGENEACQUI 0 255 2 2 10 2\r", 10);
  EXPECT_EQ(valeurs(15), std::vector<std::int16_t>{});  // recorded, not streamed
  envoie("WRESUL 0 100\r", 15);
  // The values leave as they are taken: by 15 ms, those of 10 .. 15 ms.
  auto v = valeurs(15);
  EXPECT_EQ(v.size(), 51u);
  const auto suite = valeurs(100);
  v.insert(v.end(), suite.begin(), suite.end());
  ASSERT_EQ(v.size(), 100u);
  const auto haut = sim::codeDeVolts(5.0), bas = sim::codeDeVolts(1.0);
  std::vector<int> hauts;
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(v[std::size_t(i)] == haut || v[std::size_t(i)] == bas) << i;
    if (v[std::size_t(i)] == haut) hauts.push_back(i);
  }
  std::vector<int> attendus;
  for (int i = 11; i <= 20; ++i) attendus.push_back(i);
  for (int i = 62; i <= 71; ++i) attendus.push_back(i);
  EXPECT_EQ(hauts, attendus);
  // A stop puts the output at rest; the 32 us base is the optional "1".
  envoie("WPE\r", 200);
  EXPECT_FALSE(emu.etat().stimulation.active);
  EXPECT_EQ(emu.codeEntree(3, 200), bas);
  envoie("WPE 1 4 10 1 3\rWGENEACQUI 1 200 1 5 6 1 1\r", 300);
  EXPECT_DOUBLE_EQ(emu.etat().stimulation.uniteMs, 0.032);
  EXPECT_TRUE(emu.etat().stimulation.haut(300 + 0.032 * 1.5));
  EXPECT_FALSE(emu.etat().stimulation.haut(300 + 0.032 * 6.5));
  EXPECT_EQ(journal.back(), "WGENEACQUI 1 200 1 5 6 1 1");
}

TEST_F(Declenchements, ClapPuisBalayageOuClapNonEntendu) {
  emu.etat().entrees[8].code = 1234;
  emu.etat().delaisClap = {0, 1500};
  envoie("WPE 1 3 1000 1 8\rWBRULON 0 8\r", 0);
  EXPECT_EQ(valeurs(100), std::vector<std::int16_t>{0});  // no clap: nothing follows
  envoie("WPE 1 3 1000 1 8\rWBRULON 0 8\r", 200);
  EXPECT_EQ(valeurs(300), (std::vector<std::int16_t>{1500, 1234, 1234, 1234}));
  envoie("WPE 1 3 1000 1 8\rWBRULON 0 8\r", 400);  // the last delay repeats
  EXPECT_EQ(valeurs(500).front(), 1500);
  EXPECT_EQ(emu.etat().claps, 3);
}

TEST_F(Declenchements, SodarLanceUneSalveEtLeBalayage) {
  emu.etat().entrees[1].code = -7;
  envoie("WRBIT 4\rWRBIT 5\rWPWM 0 25 50 3\rWPE 1 2 1000 1 1\rWSODAR\r", 0);
  EXPECT_EQ(valeurs(10), (std::vector<std::int16_t>{-7, -7}));
  EXPECT_EQ(emu.etat().salvesSodar, 1);
  EXPECT_TRUE(emu.etat().pwm.active);
  EXPECT_EQ(emu.etat().pwm.duty, 25);
}

TEST_F(Declenchements, MouvementApresLePremierSondage) {
  emu.etat().entrees[10].code = 100;
  emu.etat().mouvement = sim::Mouvement{10, 2000, 0.5};
  const std::string sonde(1, char(64 + 10));
  envoie(sonde, 500);  // the first poll starts the clock of the movement
  EXPECT_EQ(valeurs(501), std::vector<std::int16_t>{100});
  envoie(sonde, 2499);
  EXPECT_EQ(valeurs(2500), std::vector<std::int16_t>{100});
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "mouvement 10"), 0);
  envoie(sonde, 2500);
  EXPECT_EQ(valeurs(2501), std::vector<std::int16_t>{std::int16_t(100 + sim::codeDeVolts(0.5))});
  envoie(sonde, 2600);
  valeurs(2601);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "mouvement 10"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "octet 74"), 4);
}

}  // namespace
