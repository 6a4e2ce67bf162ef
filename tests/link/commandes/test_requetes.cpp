// The queries of the command set over the link, against the emulated
// interface in simulated time; and the PUX II path through a driver double.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/link/commandes/requetes.h"
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"
#include "sim/transport/vue_liaison_muette.h"

using ::testing::ElementsAre;

namespace {

using namespace commandes;

// Fixture wiring a link to the emulator through an emulated port on simulated time; every line the
// emulator receives is collected in recues, so each test can check exactly what went over the
// link.
struct Banc : ::testing::Test {
  sim::HorlogeSimulee horloge;
  sim::PortEmule port{horloge};
  sim::VueLiaisonMuette vue;
  TLiaison liaison{port, horloge, vue};
  sim::Emulateur emulateur;
  std::vector<std::string> recues;

  // The view's answers are fixed before detection, and detection is asserted so every test starts
  // with a detected interface; clearing recues afterwards drops the detection's own traffic from
  // the checks.
  void SetUp() override {
    vue.reponseOuiNon = false;
    vue.repondRappel = true;
    emulateur.setJournal([this](double, const std::string& l) { recues.push_back(l); });
    port.branche(1, emulateur);
    liaison.indexVitesse = 0;
    ASSERT_TRUE(liaison.detecteInterface());
    recues.clear();
  }
  // Measures the simulated milliseconds spent inside f, so a query's waiting budget is checked
  // without any real waiting.
  double duree(auto&& f) {
    const double t0 = horloge.maintenantMs();
    f();
    return horloge.maintenantMs() - t0;
  }
};

TEST_F(Banc, CodeDUneEntreeConvertiParSaVoie) {
  emulateur.etat().entrees[10].code = 6554;
  Tvoie v(6);
  v.FnumBrixo = 10;
  v.AvecCapteur = true;
  v.UnVolt = 10;
  v.Offset = -20;
  const std::int16_t code = lisEA(liaison, v.FnumBrixo);
  EXPECT_EQ(code, 6554);
  // The expectation reads the code as 20/65536 V per step, times UnVolt, plus Offset: 6554 gives
  // about 2.0001 V, times 10 is 20.0012, minus 20 leaves about 0.0012.
  EXPECT_DOUBLE_EQ(v.ValeurReal(code), 10 * 6554 * 20.0 / 65536 - 20);
  EXPECT_THAT(recues, ElementsAre("WEA 10"));
}

TEST_F(Banc, ScrutationRapideSurUnOctet) {
  emulateur.etat().entrees[10].code = -300;
  // The fast poll goes out as a single byte rather than a text command, and a negative code comes
  // back intact.
  EXPECT_EQ(lisEntreeRapide(liaison, 10), -300);
  EXPECT_THAT(recues, ElementsAre("octet 74"));
}

TEST_F(Banc, ReconnaissanceSansReponseDonneDesZerosDansLeBudget) {
  emulateur.pannes().silencieux = true;
  // Filled with 0xAA beforehand so that the all-zero result proves the unanswered bytes are
  // cleared, not left over from an earlier read.
  liaison.ValeurMot.octets.fill(0xAA);
  pseudoWord r;
  const double d = duree([&] { r = lisReconnaissance(liaison); });
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.octets[std::size_t(i)], 0) << i;
  EXPECT_EQ(r.indexG(), 0);
  EXPECT_EQ(r.valeurH(), 0);
  // With the emulator silent the query waits out its whole budget, ticksReco periods of 55 ms
  // each, and at most 20 ms more.
  EXPECT_GE(d, ticksReco * 55);
  EXPECT_LE(d, ticksReco * 55 + 20);  // plus the short quiet-line wait
  EXPECT_THAT(recues, ElementsAre("WRECO"));
}

TEST_F(Banc, FiltreSansReponseDonneDesZeros) {
  emulateur.pannes().silencieux = true;
  pseudoWord r;
  const double d = duree([&] { r = lisFiltre(liaison); });
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.octets[std::size_t(i)], 0);
  EXPECT_GE(d, ticksFiltre * 55);
  EXPECT_LE(d, ticksFiltre * 55 + 20);
  EXPECT_THAT(recues, ElementsAre("octet 213"));
  // An all-zero answer is flagged invalid, as the ResultatFiltre test shows for a zero period.
  EXPECT_FALSE(resultatFiltre(r, 20).valide);
}

TEST_F(Banc, TableDOndeArriveEntiere) {
  std::vector<double> forme(256);
  // Values run from -20 at k = 0 up to 280 at k = 255; the emulator's table must hold codes 0 and
  // 255 at those two ends.
  for (std::size_t k = 0; k < forme.size(); ++k) forme[k] = 300.0 * double(k) / 255 - 20;
  envoieTable(liaison, WTELE(forme));
  // Lets simulated time pass so every byte of the table reaches the emulator before its state is
  // read.
  horloge.attends(100);
  ASSERT_EQ(emulateur.etat().table.size(), 256u);
  EXPECT_EQ(emulateur.etat().table.front(), 0);
  EXPECT_EQ(emulateur.etat().table.back(), 255);
  EXPECT_THAT(recues, ElementsAre("WTELE 256", "TELE 256 octets"));
}

TEST_F(Banc, PeriodeEtBits) {
  emulateur.pannes().silencieux = true;
  // An unanswered query holds the next ones back (their answers could not
  // be told apart) until its own answer is given up, after 2 s.
  EXPECT_EQ(lisPeriode(liaison, 1), 0u);
  // Asked within the 2 s of the unanswered WPER, this query is not sent and reads 0, so recues
  // still holds a single line.
  EXPECT_EQ(lisBit(liaison, 2), 0);
  EXPECT_THAT(recues, ElementsAre("WPER 1"));
  // Each later query goes out only after 2 s have run out on the previous unanswered one, which is
  // why each call is preceded by a wait.
  horloge.attends(2000);
  EXPECT_EQ(lisBit(liaison, 2), 0);
  horloge.attends(2000);
  EXPECT_EQ(lisPosition(liaison), 0);
  horloge.attends(2000);
  EXPECT_EQ(lisPeriodeAuto(liaison, 128), 0u);
  EXPECT_THAT(recues, ElementsAre("WPER 1", "WEBIT 2", "WLPOSITION", "WAUTO 128"));
}

// The PUX II driver receives the command, the budget and the count.
class PiloteEnregistreur : public IPilotePux {
 public:
  bool ouvre() override { return true; }
  std::string version() override { return "PUX2"; }
  void ferme() override {}
  void ecrit(const std::string& o) override { ecrits.push_back(o); }
  // Records command, tick budget and byte count as "ordre/ticks/n", and fills the first n bytes
  // with 1, 2, …, n so the decoding can be traced byte by byte.
  void requete(const std::string& ordre, int ticks, int n, pseudoWord& dest) override {
    appels.push_back(ordre + "/" + std::to_string(ticks) + "/" + std::to_string(n));
    for (int i = 0; i < n; ++i) dest.octets[std::size_t(i)] = std::uint8_t(i + 1);
  }
  void videSortie() override {}
  std::vector<std::string> appels, ecrits;
};

TEST(RequetesPux, ReconnaissanceDeQuatreEntrees) {
  sim::HorlogeSimulee horloge;
  sim::PortEmule port{horloge};
  sim::VueLiaisonMuette vue;
  vue.reponseOuiNon = false;
  vue.repondRappel = true;
  TLiaison liaison{port, horloge, vue};
  PiloteEnregistreur pilote;
  liaison.pilotePux = &pilote;
  liaison.BrixoPresent = true;
  liaison.PuxActif = true;
  const pseudoWord r = lisReconnaissance(liaison);
  EXPECT_THAT(pilote.appels, ElementsAre("WRECO/8/12"));
  // With bytes 1 to 12, the fourth index is byte 3 (value 4) and the fourth value the
  // little-endian pair of bytes 10 and 11 (11 and 12).
  EXPECT_EQ(r.index(3), 4);
  EXPECT_EQ(r.valeur(3), std::int16_t(11 | 12 << 8));
  lisFiltre(liaison);
  EXPECT_EQ(pilote.appels.back(), std::string(1, char(213)) + "/9/10");
  liaison.BrixoPresent = false;  // no interface: nothing is asked
  lisReconnaissance(liaison);
  // Without BrixoPresent the query never reaches the driver, so the count of calls stays at two.
  EXPECT_EQ(pilote.appels.size(), 2u);
}

TEST(ResultatFiltre, FrequenceEtPhase) {
  pseudoWord r;
  auto mot = [&](std::size_t i, std::uint16_t v) {
    r.octets[i] = std::uint8_t(v & 0xFF);
    r.octets[i + 1] = std::uint8_t(v >> 8);
  };
  // The uint16_t cast stores -1000 in two's complement so that codeEntree reads it back as a
  // signed -1000.
  mot(0, std::uint16_t(-1000));
  mot(2, 2000);
  mot(4, 250);
  mot(6, 1000);
  TresultatFiltre f = resultatFiltre(r, 20);
  EXPECT_TRUE(f.valide);
  EXPECT_EQ(f.codeEntree, -1000);
  EXPECT_EQ(f.codeSortie, 2000);
  EXPECT_DOUBLE_EQ(f.frequence, 50.0);  // 1 / (1000 × 20 µs)
  // The expected 90° matches 250 ticks out of a 1000-tick period being a quarter turn.
  EXPECT_DOUBLE_EQ(f.phase, 90.0);
  mot(4, 65535);
  // A phase word of 65535 makes the phase valeurAbsente.
  EXPECT_EQ(resultatFiltre(r, 20).phase, valeurAbsente);
  // A zero period word makes the whole result invalid and the frequency absent.
  mot(6, 0);
  f = resultatFiltre(r, 20);
  EXPECT_FALSE(f.valide);
  EXPECT_EQ(f.frequence, valeurAbsente);
}

}  // namespace
