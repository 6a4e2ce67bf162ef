// The PUX II path goes through its driver; a scripted driver stands in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "banc_liaison.h"

using ::testing::ElementsAre;

namespace {

// Opening always succeeds and every write and query is recorded. Each query fills only the first
// two bytes with 0x34 then 0x12, so a word reads as 0x1234, low byte first.
struct PiloteScripte : IPilotePux {
  std::string texteVersion = "BRIXO PUX2 V1.06";
  bool ouvert = false;
  std::vector<std::string> ecrits;
  std::vector<std::string> requetes;
  bool ouvre() override { return ouvert = true; }
  std::string version() override { return texteVersion; }
  void ferme() override { ouvert = false; }
  void ecrit(const std::string& ordre) override { ecrits.push_back(ordre); }
  void requete(const std::string& ordre, int ticks, int n, pseudoWord& dest) override {
    // Each query is recorded as "order/ticks/n", so tests can check the tick budget and byte count
    // the link passes.
    requetes.push_back(ordre + "/" + std::to_string(ticks) + "/" + std::to_string(n));
    dest.octets[0] = 0x34;
    dest.octets[1] = 0x12;
  }
  void videSortie() override {}
};

TEST(Pux, EssayeeDAbordQuandElleServaitLaDerniereFois) {
  BancLiaison b;
  PiloteScripte pilote;
  b.port.branche(1, b.emulateur);
  b.liaison.puxDllChargee = true;
  b.liaison.pilotePux = &pilote;
  // With PuxActif set, the driver is tried first and no serial port is opened at all.
  b.liaison.PuxActif = true;

  EXPECT_TRUE(b.liaison.detecteInterface());

  EXPECT_TRUE(b.port.ouvertures().empty());
  EXPECT_TRUE(b.liaison.PuxActif);
  EXPECT_DOUBLE_EQ(b.liaison.dtPivane, 2e-7);
  EXPECT_EQ(b.liaison.NumeroVersion, 106);
  EXPECT_EQ(b.vue.statut[0], "Brixo PUX II présente");
  EXPECT_TRUE(b.liaison.SynchroMonocoupPermis);
  EXPECT_TRUE(b.liaison.PreAcqPermis);
  EXPECT_TRUE(b.vue.rappels.empty());
  // No speed change on the PUX II, whatever the index.
  EXPECT_THAT(pilote.ecrits, ElementsAre("WRESET", "WBIN"));
  EXPECT_EQ(b.liaison.getWord("WLPOSITION"), 0x1234);
  EXPECT_EQ(b.liaison.getLongWord("WPER 1"), 0x1234u);
  // A word query gets 5 ticks and 2 bytes; a long word gets 10 ticks and 4 bytes.
  EXPECT_THAT(pilote.requetes, ElementsAre("WLPOSITION/5/2", "WPER 1/10/4"));
  EXPECT_TRUE(b.commandes.empty());
}

TEST(Pux, EssayeeApresLesPortsEtRappelSous104) {
  BancLiaison b;
  PiloteScripte pilote;
  // PuxActif is not set, so silent COM2 is tried first and the driver comes after it. Version 1.03
  // is below 104 and brings the PUX reminder.
  pilote.texteVersion = "PUX2 V1.03";
  b.port.ajouteMuet(2);
  b.liaison.puxDllChargee = true;
  b.liaison.pilotePux = &pilote;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_THAT(b.port.ouvertures(), ElementsAre(2));
  EXPECT_THAT(b.vue.rappels, ElementsAre("Faire une mise à jour de la ROM de PUX 2"));
  EXPECT_TRUE(b.liaison.PuxActif);
}

TEST(Pux, UnPiloteQuiNeRepondPasPUX2EstReferme) {
  BancLiaison b;
  PiloteScripte pilote;
  pilote.texteVersion = "rien";
  b.liaison.puxDllChargee = true;
  b.liaison.pilotePux = &pilote;
  EXPECT_FALSE(b.liaison.detecteInterface());
  // A driver whose version text is not recognised is closed again before detection reports
  // failure.
  EXPECT_FALSE(pilote.ouvert);
  EXPECT_EQ(b.vue.statut[0], "Brixo VYK/PUX II non détectée");
}

// The link with the scripted driver in place of the maker library.
struct BancPux : ::testing::Test {
  BancLiaison b;
  PiloteScripte pilote;
  void SetUp() override {
    b.liaison.puxDllChargee = true;
    b.liaison.pilotePux = &pilote;
  }
};

TEST_F(BancPux, LaReconnaissanceToujoursALaDetectionQuelQueSoitLOption) {
  // RecoPermis is off, but the PUX II still turns recognition on at detection.
  b.liaison.RecoPermis = false;
  ASSERT_TRUE(b.liaison.detecteInterface());
  EXPECT_TRUE(b.liaison.avecReconnaissance);
  EXPECT_TRUE(b.vue.recon);
  // An outdated sensor file still turns it off, as on the VYK II.
  b.liaison.fichierCapteursAJour = [] { return false; };
  ASSERT_TRUE(b.liaison.detecteInterface());
  EXPECT_FALSE(b.liaison.avecReconnaissance);
}

TEST_F(BancPux, UneTableDOndePasseOctetParOctetAuPilote) {
  b.liaison.PuxActif = true;
  ASSERT_TRUE(b.liaison.detecteInterface());
  pilote.ecrits.clear();
  const std::uint8_t table[] = {0, 13, 255, 'W'};
  b.liaison.ecritBrixo("WTELE 4");
  b.liaison.ecritOctets(table, sizeof table);
  // Each byte of the table goes to the driver as its own one-byte string; 13 appears as "\r" and 0
  // as a NUL character.
  EXPECT_THAT(pilote.ecrits, ElementsAre("WTELE 4", std::string(1, '\0'), "\r", "\xFF", "W"));
  EXPECT_TRUE(b.commandes.empty());
}

}  // namespace
